#include "setup/device/CopyFailure.h"

#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/device/DeviceConnection.h"

namespace {

std::u16string LinkRefusal(const std::u16string& link)
{
    return u"\"" + link + u"\" on the device is a link. Setup installs nothing through a link, as it could lead out of "
                          u"the device.";
}

}  // namespace

std::u16string CopyFailureText(const std::string& name, const std::string& folder, const std::string& file,
                               const std::u16string& destination)
{
    const std::u16string what = u"\"" + host::sys::FromUtf8(name) + u"\" was not copied. ";
    DesktopFile source;
    if (!source.OpenBeneath(folder, file))
        return what + u"Setup cannot read \"" + host::sys::FromUtf8(folder + file) + u"\" on this computer: it " +
               host::sys::FromUtf8(host::sys::BeneathStatusText(source.Status())) + u".";
    if (std::u16string link = destination.empty() ? std::u16string() : FindDeviceLink(destination); !link.empty())
        return what + LinkRefusal(link);
    return u"Check connection! Check free space!";
}

std::u16string NoStorageText()
{
    std::u16string text = u"Setup finds no storage on the device to install the databases into.";
    if (std::u16string link = FindDeviceLink(u"\\My Documents"); !link.empty())
        text += u" " + LinkRefusal(link);
    return text;
}
