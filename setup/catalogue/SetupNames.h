// Checks of the names that setup.xml and the embedded descriptions give: they choose desktop
// sources and handheld destinations, so each must stay a plain name below its folder.
#pragma once

#include <string>
#include <string_view>

// One folder or file name: not empty, not "." or "..", no separator, drive colon, control
// or wildcard character, at most kMaxNameLength bytes.
constexpr std::size_t kMaxNameLength = 120;
bool IsPlainName(std::string_view name);

// Why a name the device is to hold cannot be one, as the end of a sentence about it: "is 130
// bytes long, more than ...", "holds a line break, ...", "holds the character ':', ..."; empty
// for a name of fitting length and characters. An empty name, "." and ".." are the caller's.
std::string NameFault(std::string_view name);

// The first name of a path (of `separator`) with a fault, and the fault: "the name \"a:b\"
// holds ..."; empty when every name fits.
std::string PathNameFault(std::string_view path, char separator);

// A relative path of plain names joined by `separator`; an empty path passes when `allowEmpty`.
bool IsPlainRelativePath(std::string_view path, char separator, bool allowEmpty);

// The last name of a path written with either separator: a view of the path's own end.
std::string_view BaseName(std::string_view path);

// The path with every '\\' and '/' replaced by `separator`.
std::string WithSeparator(std::string_view path, char separator);

// A `folder` value: empty, or plain names joined by either separator.
bool IsPlainDeviceFolder(std::string_view folder);
// Why a `folder` value is refused, as the end of a sentence: "names a device folder (...) in
// which ..."; empty for a plain one.
std::string DeviceFolderFault(std::string_view folder);
