#!/usr/bin/python3
"""Lists the appliances, logs in to one and shows its LAN address; with a
new address, sets it (the mask stays).

  CVCOM_PASSWORD=... lan_address.py MAC [NEW_ADDRESS]

The password comes from $CVCOM_PASSWORD or a prompt, never from the
command line, which every local user can read.
"""

import getpass
import os
import sys

import cvcomif


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 64
    mac = cvcomif.mac(argv[1])
    password = os.environ.get("CVCOM_PASSWORD") or getpass.getpass("Password: ")

    with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
        # Discovery: up to 300 appliances, 6 bytes per MAC, 100 per name.
        found = cv.CvComGetDeviceListExt(300, 300 * 6, 300 * 100, 300 * 100, 300 * 100)
        for i in range(found.pCount):
            print("%s  %-24s %-12s %s" % (
                cvcomif.mac_text(found.pMacList[i * 6:]),
                cvcomif.cstr(found.pProductNameList[i * 100:]),
                cvcomif.cstr(found.pFirmwareRevisonList[i * 100:]),
                cvcomif.cstr(found.pDeviceNameList[i * 100:])))

        cv.CvComSelectDevice(mac)
        cv.CvComLoginToDevice("admin", password, None)

        ip, mask = cv.CvComGetLanIpAddr()
        print("LAN address %s, mask %s" % (cvcomif.ip_text(ip), cvcomif.ip_text(mask)))

        if len(argv) == 3:
            cv.CvComSetLanIpAddr(cvcomif.ip(argv[2]), mask)
            ip, mask = cv.CvComGetLanIpAddr()
            print("now %s, mask %s" % (cvcomif.ip_text(ip), cvcomif.ip_text(mask)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except cvcomif.ResultError as e:      # the appliance or the network said no
        print("lan_address: %s" % e, file=sys.stderr)
        sys.exit(e.rc)
    except cvcomif.ComError as e:         # the object could not be made or called
        print("lan_address: %s" % e, file=sys.stderr)
        sys.exit(70)
