# Fails when a file of a layer includes a header of a layer above it, or a folder of the reader
# or of PAL's core one above it.
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/cmake/LayerCheck.cmake)
bible_check_includes(${ROOT})
bible_check_reader_folders(${ROOT})
bible_check_pal_folders(${ROOT})
