' Configures one appliance through CvComIf with nothing but VARIANTs, as a
' VBScript user would: discover, choose it from the list, log in, read the
' LAN address, write the device name and read it back.
'   cscript //nologo configure.vbs MAC USER PASSWORD NAME
' Prints one line per step and "done" at the end (cscript exits 0 and
' prints nothing on a runtime error, so the last line tells).
Option Explicit

Const DEVICE_NAME_SUBJECT = 512   ' 0x0200
Const DEVICE_NAME_ITEM = 688      ' 0x02B0

Dim wanted, user, password, newName
wanted = UCase(WScript.Arguments(0))
user = WScript.Arguments(1)
password = WScript.Arguments(2)
newName = WScript.Arguments(3)

Function Hex2(b)
    Hex2 = Right("0" & Hex(b), 2)
End Function

' An address as the interface passes it: the first octet in the lowest byte.
Function Dotted(v)
    Dim x, i, text
    x = CDbl(v)
    If x < 0 Then x = x + 4294967296
    For i = 1 To 4
        If i > 1 Then text = text & "."
        text = text & CStr(x - Int(x / 256) * 256)
        x = Int(x / 256)
    Next
    Dotted = text
End Function

Dim com, rc, count, macs, i, j, text, mac, ip, mask, size, data, name
Set com = CreateObject("CvComIf.CCvComIf")

count = 300
macs = Array()
rc = com.CvComGetDeviceList(count, macs)
WScript.Echo "discover " & rc & " " & count
For i = 0 To count - 1
    text = ""
    For j = 0 To 5
        If j > 0 Then text = text & ":"
        text = text & Hex2(macs(6 * i + j))
    Next
    WScript.Echo "found " & text
    If text = wanted Then
        mac = Array(macs(6 * i), macs(6 * i + 1), macs(6 * i + 2), _
                    macs(6 * i + 3), macs(6 * i + 4), macs(6 * i + 5))
    End If
Next
If Not IsArray(mac) Then
    WScript.Echo "not in the list: " & wanted
    WScript.Quit 2
End If

rc = com.CvComSelectDevice(mac)
WScript.Echo "selected " & rc
rc = com.CvComLoginToDevice(user, password, Null)
WScript.Echo "login " & rc

rc = com.CvComGetLanIpAddr(ip, mask)
WScript.Echo "lan " & Dotted(ip) & " " & Dotted(mask)

rc = com.CvComSetStringParm(DEVICE_NAME_SUBJECT, DEVICE_NAME_ITEM, Len(newName), newName)
WScript.Echo "name written " & rc
size = 100
data = Array()
rc = com.CvComGetStringParm(DEVICE_NAME_SUBJECT, DEVICE_NAME_ITEM, size, data)
name = ""
For i = 0 To size - 1
    If data(i) = 0 Then Exit For
    name = name & Chr(data(i))
Next
WScript.Echo "name read " & name
WScript.Echo "done"
