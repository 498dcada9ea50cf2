// Copying to the handheld: the destinations of databases and fonts built from checked
// names, the device folders made on the way, and the copy through a temporary file that
// takes the old file's place only once it is whole.
#pragma once

#include <string>

#include "setup/device/WorkPump.h"

// "\<storage>\Orvane\[<folder>\]<base name of file>"; empty when the storage is empty or any
// name is not plain, or the path with ".tmp" would not fit the device's MAX_PATH.
std::u16string DatabaseDestination(const std::string& storage, const std::string& deviceFolder, const std::string& file);
// "<fonts folder>\<base name of file>"; empty when refused as above.
std::u16string FontDestination(const std::u16string& fontsFolder, const std::string& file);

// Creates the folder and every missing parent.
bool CreateDeviceDirectoryPath(const std::u16string& path);

// The device registry's fonts folder (HKLM "Explorer\Shell Folders" "Fonts"): false unless
// it is a terminated REG_SZ holding an absolute device path of plain names.
bool GetDeviceFontsFolder(std::u16string* folder);

// Copies the desktop file to the device through "<destination>.tmp": every write checked,
// the file flushed and closed, then renamed over the destination in one step. False, with
// the old destination untouched and no temporary file left, on any failure or a stop.
bool CopyFileToDevice(const std::string& source, const std::u16string& destination, ProgressCallback callback,
                      void* context);
