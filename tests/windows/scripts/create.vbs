' Tells whether "CvComIf.CCvComIf" can be created: prints "created" or
' "no object" with the error number.
Option Explicit
Dim com
On Error Resume Next
Set com = CreateObject("CvComIf.CCvComIf")
If Err.Number <> 0 Then
    WScript.Echo "no object " & Hex(Err.Number)
    WScript.Quit 1
End If
WScript.Echo "created"
