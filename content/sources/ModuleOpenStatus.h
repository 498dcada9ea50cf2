// The codes with which the sources and the module managers report why a module is not open.
#pragma once

#include <cstdint>

enum ModuleOpenStatus : std::uint16_t {
    kModuleOpenOk = 0,
    kModuleNotInCatalogue = 0x9001,
    kModuleNotInstalled = 0x9002,
    kModuleOpenFailed = 0x9003,
    kModuleVersionBelowCatalogue = 0x9004,
    kModuleVersionAboveCatalogue = 0x9005,
    kModuleNoPartOpened = 0x9006,
    kModuleSomePartsFailed = 0x9007,
    kModuleImageSizeMismatch = 0x9064,
};
