// The fixed GUIDs of CvComIf (docs/guids.md). Never change them: clients and
// the registry refer to them.
#pragma once

#include "com_types.h"

// {145625B5-B30D-46F1-8736-E7C3FF7D393F}
inline constexpr GUID LIBID_CVCOMIFLib{
    0x145625B5, 0xB30D, 0x46F1, {0x87, 0x36, 0xE7, 0xC3, 0xFF, 0x7D, 0x39, 0x3F}};
// {F90FD7FB-5A3D-4F5B-AEE7-E427C33FD5FE}
inline constexpr IID IID_ICCvComIf{
    0xF90FD7FB, 0x5A3D, 0x4F5B, {0xAE, 0xE7, 0xE4, 0x27, 0xC3, 0x3F, 0xD5, 0xFE}};
// {BD076786-45F0-4491-8F46-77DD0457295A}
inline constexpr CLSID CLSID_CCvComIf{
    0xBD076786, 0x45F0, 0x4491, {0x8F, 0x46, 0x77, 0xDD, 0x04, 0x57, 0x29, 0x5A}};

inline constexpr const char* kCvComIfProgId = "CvComIf.CCvComIf.1";
inline constexpr const char* kCvComIfVersionIndependentProgId = "CvComIf.CCvComIf";
// {13285446-F0F4-4B61-B02A-140419FAF68C}
inline constexpr IID IID_ICCvComIfRequests{
    0x13285446, 0xF0F4, 0x4B61, {0xB0, 0x2A, 0x14, 0x04, 0x19, 0xFA, 0xF6, 0x8C}};
