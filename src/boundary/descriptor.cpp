// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The descriptor and lists the framework reads when it loads the library.
// All constant-initialised: nothing runs at load time.
#include "tervane/tervane.h"

extern "C" {

constinit const char* supported[3] = {
    "Device.X_VENDOR_COM_Mcast.",
    "Device.X_VENDOR_COM_Mcast.IGMPParameters.",
    "Device.X_VENDOR_COM_Mcast.MLDParameters.",
};

constinit const char* depends[4] = {
    "Device.Ethernet.",
    "Device.PTM.",
    "Device.PPP.",
    "Device.IP.",
};

constinit const uint32_t notify[9] = {73, 74, 58, 2, 3, 89, 100, 103, 134};

// NOLINTNEXTLINE(bugprone-reserved-identifier): the framework looks for this name.
constinit SlDescriptor _sl_id = {
    "sl_mcast", 12, 0, supported, 3, depends, 4, {0, 0, 0, 0}, notify, 9, 0,
};

constinit SlToCall* pxSlToCall = nullptr;
}
