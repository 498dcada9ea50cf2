/*
 * Puts a failed copy into words by looking again at both ends after the failure. The desktop file
 * is tried first, then the caller's sourceCut flag and an empty destination, and only then the
 * device. There, what stands at the paths now (links, folders, files in the way) is named before
 * the error code is turned into a sentence, since it tells the person what to change.
 */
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

// The failure value has every bit set, the directory bit too, so it must be ruled out before that
// bit is tested.
bool IsDeviceFolder(const std::u16string& path)
{
    DWORD attributes = CeGetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first name on the way to the device path that is a file where a folder must be; empty when none is.
std::u16string FileInPlaceOfFolder(const std::u16string& path)
{
    // Starts at 1 to pass over the leading separator. For "\A\B\c.txt" it looks at "\A" and then
    // "\A\B"; the last name is not tested, as a file belongs there.
    for (std::size_t cut = path.find(u'\\', 1); cut != std::u16string::npos; cut = path.find(u'\\', cut + 1)) {
        const std::u16string prefix = path.substr(0, cut);
        DWORD attributes = CeGetFileAttributes(prefix.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return prefix;
    }
    return {};
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// What went wrong on the device side, in words.
std::u16string DeviceSideReason(const std::u16string& destination, DWORD error)
{
    // For "\A\c.txt" the temporary copy is "\A\c.txt.tmp" and the folder "\A".
    const std::u16string temp = destination + u".tmp";
    const std::u16string folder = destination.substr(0, destination.rfind(u'\\'));
    // These checks need answers from the device; a look-up of attributes that fails counts as
    // nothing found, so the error code still decides below.
    if (std::u16string link = FindDeviceLink(destination); !link.empty())
        return LinkRefusal(link);
    if (std::u16string tempLink = FindDeviceLink(temp); !tempLink.empty())
        return LinkRefusal(tempLink);
    if (IsDeviceFolder(destination))
        return Quoted(destination) + u" is a folder on the device, where setup would put the file.";
    if (error == ERROR_FILE_INVALID || IsDeviceFolder(temp))
        return Quoted(temp) + u", where setup writes the copy first, is not a regular file on the device.";
    if (std::u16string file = FileInPlaceOfFolder(destination); !file.empty())
        return Quoted(file) + u" is a file on the device, where setup needs a folder.";
    switch (error) {
    case ERROR_ACCESS_DENIED: return u"The device refuses to write in " + Quoted(folder) + u": the folder is read-only.";
    case ERROR_DISK_FULL: return u"The device has no free space left for " + Quoted(destination) + u".";
    case ERROR_DEVICE_NOT_CONNECTED: return u"The device is no longer connected.";
    case ERROR_PATH_NOT_FOUND: return u"Setup could not make the folder " + Quoted(folder) + u" on the device.";
    case ERROR_FILE_NOT_FOUND:
        return u"The copy " + Quoted(temp) + u" went missing on the device before it took its name.";
    // No error code was left behind, so the text says only that the writing stopped.
    case ERROR_SUCCESS: return u"The device stopped taking " + Quoted(temp) + u" partway, without saying why.";
    default:
        return u"The device could not take " + Quoted(destination) + u" (its error code " +
               host::sys::FromUtf8(std::to_string(error)) + u").";
    }
}

}  // namespace

std::u16string CopyFailureText(const std::string& name, const std::string& folder, const std::string& file,
                               const std::u16string& destination, DWORD error, bool sourceCut)
{
    const std::u16string what = u"\"" + host::sys::FromUtf8(name) + u"\" was not copied. ";
    // Nothing is put between the two, so the folder must come with its ending separator.
    const std::u16string source = Quoted(host::sys::FromUtf8(folder + file));
    std::u16string detail;
    DesktopFile input;
    // Opened again only to learn whether the source can be read now; its status gives the reason
    // when it cannot.
    if (!input.OpenBeneath(folder, file)) {
        detail = u"Setup cannot read " + source + u" on this computer: it " +
                 host::sys::FromUtf8(host::sys::BeneathStatusText(input.Status())) + u".";
    } else if (sourceCut) {
        detail = u"Setup could not read all of " + source + u" on this computer: it grew shorter while it was copied.";
    } else if (destination.empty()) {
        // One less than MAX_PATH, which counts the ending zero: 259 characters for 260. An empty
        // destination must be caught here, since the device checks build their paths from it.
        detail = u"Its path on the device would be longer than the " + host::sys::FromUtf8(std::to_string(MAX_PATH - 1)) +
                 u" characters a device path may have.";
    } else {
        detail = DeviceSideReason(destination, error);
    }
    return u"Check connection! Check free space!\n" + what + detail;
}

std::u16string NoStorageText()
{
    // The link is added only when one is found for this folder, as a possible cause; otherwise the
    // first sentence stands alone.
    std::u16string text = u"Setup finds no storage on the device to install the databases into.";
    if (std::u16string link = FindDeviceLink(u"\\My Documents"); !link.empty())
        text += u" " + LinkRefusal(link);
    return text;
}
