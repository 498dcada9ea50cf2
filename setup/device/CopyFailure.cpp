#include "setup/device/CopyFailure.h"

#include "host/rapi/Rapi.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/device/DeviceConnection.h"

namespace {

std::u16string LinkRefusal(const std::u16string& link)
{
    return u"\"" + link + u"\" on the device is a link. Setup installs nothing through a link, as it could lead out of "
                          u"the device.";
}

bool IsDeviceFolder(const std::u16string& path)
{
    DWORD attributes = CeGetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::u16string CopyFailureText(const std::string& name, const std::string& folder, const std::string& file,
                               const std::u16string& destination, DWORD error)
{
    const std::u16string what = u"\"" + host::sys::FromUtf8(name) + u"\" was not copied. ";
    std::u16string detail;
    DesktopFile source;
    const std::u16string temp = destination.empty() ? std::u16string() : destination + u".tmp";
    if (!source.OpenBeneath(folder, file)) {
        detail = u"Setup cannot read \"" + host::sys::FromUtf8(folder + file) + u"\" on this computer: it " +
                 host::sys::FromUtf8(host::sys::BeneathStatusText(source.Status())) + u".";
    } else if (destination.empty()) {
        detail = u"Its name or folder is not a plain name the device can hold.";
    } else if (std::u16string link = FindDeviceLink(destination); !link.empty()) {
        detail = LinkRefusal(link);
    } else if (std::u16string tempLink = FindDeviceLink(temp); !tempLink.empty()) {
        detail = LinkRefusal(tempLink);
    } else if (error == ERROR_FILE_INVALID || (error == ERROR_ACCESS_DENIED && IsDeviceFolder(temp))) {
        detail = u"\"" + temp + u"\", where setup writes the copy first, is not a regular file on the device.";
    } else if (error == ERROR_ACCESS_DENIED && IsDeviceFolder(destination)) {
        detail = u"\"" + destination + u"\" is a folder on the device, not a file.";
    } else if (error == ERROR_ACCESS_DENIED) {
        detail = u"The device refuses to write \"" + temp + u"\": its folder is read-only.";
    } else if (error == ERROR_DISK_FULL) {
        detail = u"The device has no free space left for \"" + destination + u"\".";
    } else if (error == ERROR_DEVICE_NOT_CONNECTED) {
        detail = u"The device is no longer connected.";
    } else {
        detail = u"The device answered error " + host::sys::FromUtf8(std::to_string(error)) + u" for \"" + temp + u"\".";
    }
    return u"Check connection! Check free space!\n" + what + detail;
}

std::u16string NoStorageText()
{
    std::u16string text = u"Setup finds no storage on the device to install the databases into.";
    if (std::u16string link = FindDeviceLink(u"\\My Documents"); !link.empty())
        text += u" " + LinkRefusal(link);
    return text;
}
