; The Windows installer of CvComIf: CvComIf.dll (registered for every user
; of the PC) and cvcom.exe (on the PATH), with an uninstaller and an entry in
; the installed-programs list; with the wizard, setwright.exe and Qt's files
; in Setwright\ (not on the PATH, so that no other program finds its DLLs
; there) and the Start-menu shortcut "Appliance Setwright". Built by
; makensis with
;   -DVERSION=9.6.21403 -DBINDIR=<folder of the two files> -DOUTFILE=<setup.exe>
;   [-DWIZARD=<folder of wizard_install.nsh and wizard_uninstall.nsh>]
; Silent with /S; the uninstaller too (and with _?=<folder> to wait for it).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "WinMessages.nsh"

!define PRODUCT "CvComIf"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "9.6.0.21403"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Appends $INSTDIR to the machine's PATH unless it is there already.
Function AddToPath
    ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
    Push "$0"
    Push "$INSTDIR"
    Call PathHasEntry
    Pop $1
    StrCmp $1 "1" done
    StrCmp $0 "" 0 +3
        StrCpy $0 "$INSTDIR"
        Goto write
    StrCpy $0 "$0;$INSTDIR"
write:
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0"
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=2000
done:
FunctionEnd

; Stack: path list, entry -> "1" when the list holds the entry, else "0".
Function PathHasEntry
    Exch $R1 ; entry
    Exch
    Exch $R0 ; list
    Push $R2
    Push $R3
    Push $R4
    StrCpy $R4 "0"
    StrLen $R3 $R1
loop:
    StrCmp $R0 "" finish
    ; $R2 = the list's first entry, $R0 = the rest
    StrCpy $R2 ""
  scan:
    StrCmp $R0 "" compare
    StrCpy $R5 $R0 1
    StrCpy $R0 $R0 "" 1
    StrCmp $R5 ";" compare
    StrCpy $R2 "$R2$R5"
    Goto scan
  compare:
    StrCmp $R2 $R1 0 loop
    StrCpy $R4 "1"
finish:
    StrCpy $R0 $R4
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Exch $R0
FunctionEnd

; Takes every entry equal to $INSTDIR out of the machine's PATH.
Function un.RemoveFromPath
    ReadRegStr $R0 HKLM "${ENVIRONMENT_KEY}" "Path"
    StrCpy $R1 ""
loop:
    StrCmp $R0 "" write
    StrCpy $R2 ""
  scan:
    StrCmp $R0 "" keep
    StrCpy $R5 $R0 1
    StrCpy $R0 $R0 "" 1
    StrCmp $R5 ";" keep
    StrCpy $R2 "$R2$R5"
    Goto scan
  keep:
    StrCmp $R2 "$INSTDIR" loop
    StrCmp $R2 "" loop
    StrCmp $R1 "" 0 +3
        StrCpy $R1 "$R2"
        Goto loop
    StrCpy $R1 "$R1;$R2"
    Goto loop
write:
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$R1"
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=2000
FunctionEnd

Section "CvComIf"
    SetRegView 64
    SetOutPath "$INSTDIR"
    File "${BINDIR}/CvComIf.dll"
    File "${BINDIR}/cvcom.exe"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ExecWait '"$SYSDIR\regsvr32.exe" /s "$INSTDIR\CvComIf.dll"' $0
    StrCmp $0 "0" registered
        DetailPrint "regsvr32 CvComIf.dll failed ($0)"
        SetErrorLevel 3
        Abort "CvComIf.dll could not be registered"
registered:
    Call AddToPath

!ifdef WIZARD
    !include "${WIZARD}/wizard_install.nsh"
    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\Appliance Setwright.lnk" "$INSTDIR\Setwright\setwright.exe"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
!endif

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetRegView 64
    ExecWait '"$SYSDIR\regsvr32.exe" /u /s "$INSTDIR\CvComIf.dll"'
    Delete "$INSTDIR\CvComIf.dll"
    Delete "$INSTDIR\cvcom.exe"
    Delete "$INSTDIR\uninstall.exe"
!ifdef WIZARD
    !include "${WIZARD}/wizard_uninstall.nsh"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Appliance Setwright.lnk"
    SetShellVarContext current
!endif
    RMDir "$INSTDIR"
    Call un.RemoveFromPath
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
