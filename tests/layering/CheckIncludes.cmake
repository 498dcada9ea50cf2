# Fails when a file of a layer includes a header of a layer above it.
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/cmake/LayerCheck.cmake)
bible_check_includes(${ROOT})
