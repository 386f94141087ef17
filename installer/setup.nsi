; The suite's setup program. The build runs makensis with:
;   -DARCH=x86|amd64   which Windows the programs in BIN were built for
;   -DBIN=<folder>     the built programs, mail.wav and the empty contacts database
;   -DART=<folder>     the drawn artwork (the tool's icon)
;   -DOUTFILE=<file>   the setup program to write
;   -DVERSION=a.b.c.d  -DDISPLAY_VERSION=<text>   the programs' version
; Glimora.scr goes in when the build has made it.

!ifndef ARCH | BIN | ART | OUTFILE | VERSION | DISPLAY_VERSION
  !error "makensis needs ARCH, BIN, ART, OUTFILE, VERSION and DISPLAY_VERSION (the build passes them)"
!endif

Unicode true
!if "${ARCH}" == "amd64"
  Target amd64-unicode
!else if "${ARCH}" == "x86"
  Target x86-unicode
!else
  !error "ARCH must be x86 or amd64"
!endif

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Velmo快捷小工具"
!define PUBLISHER "Velmo"
; The programs read their install markers from this key; the settings live under it too.
!define SETTINGS_KEY "Software\VB and VBA Program Settings\Zentri"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmo"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define CONTACTS "$INSTDIR\data\userdata.zt"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!if "${ARCH}" == "amd64"
  InstallDir "$PROGRAMFILES64\Velmo"
!else
  InstallDir "$PROGRAMFILES\Velmo"
!endif
; A second install goes where the first one went.
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestSupportedOS all
SetCompressor /SOLID lzma
BrandingText "${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ART}/tool.ico"
!define MUI_UNICON "${ART}/tool.ico"
!define MUI_ABORTWARNING

; No welcome or finish page: they would show the compiler's own side picture.
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "OriginalFilename" "Velmo-setup.exe"

LangString ASK_DELETE_CONTACTS ${LANG_SIMPCHINESE} \
  "是否同时删除通讯录中的全部联系人？$\r$\n$\r$\n选择“否”将保留联系人文件：$\r$\n${CONTACTS}"

; What was there before this run: a failed install takes away only what it put there itself.
Var FolderWasThere
Var ContactsWereThere
Var MenuWasThere
Var SaverWasThere

Section "Install"
  StrCpy $FolderWasThere 0
  StrCpy $ContactsWereThere 0
  StrCpy $MenuWasThere 0
  StrCpy $SaverWasThere 0
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $FolderWasThere 1
  ${EndIf}
  ${If} ${FileExists} "${CONTACTS}"
    StrCpy $ContactsWereThere 1
  ${EndIf}
  ${If} ${FileExists} "${MENU_FOLDER}\*.*"
    StrCpy $MenuWasThere 1
  ${EndIf}
  ${If} ${FileExists} "$SYSDIR\Glimora.scr"
    StrCpy $SaverWasThere 1
  ${EndIf}

  ; Every file step below sets the error flag when it fails (a folder not made, a file not written).
  ClearErrors
  SetOutPath "$INSTDIR"
  File "${BIN}/Zentri.exe"
  File "${BIN}/Linvora.exe"
  File "${BIN}/mail.wav"

  ; The contacts file is the user's data once it exists: never replaced. A journal left without its
  ; database belongs to no file and would be played into the new empty one, so it goes first.
  SetOutPath "$INSTDIR\data"
  ${IfNot} ${FileExists} "${CONTACTS}"
    Delete "${CONTACTS}-wal"
    Delete "${CONTACTS}-shm"
    File "/oname=userdata.zt" "${BIN}/userdata-empty.zt"
  ${EndIf}


  ; The quick-action panel opens these two. Made here rather than at build time: the links name
  ; the system folder of the computer they are installed on.
  SetOutPath "$INSTDIR"
  CreateShortCut "$INSTDIR\LockWS.lnk" "$SYSDIR\rundll32.exe" "user32.dll,LockWorkStation"
  ; Hibernates where hibernation is on, else puts the computer to sleep.
  CreateShortCut "$INSTDIR\sleep.lnk" "$SYSDIR\rundll32.exe" "powrprof.dll,SetSuspendState 0,1,0"

  ; Started from the program folder, the mail checker finds mail.wav by its bare name.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortCut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\Zentri.exe"
  CreateShortCut "${MENU_FOLDER}\通讯录.lnk" "$INSTDIR\Linvora.exe"

  !if /FileExists "${BIN}/Glimora.scr"
    SetOutPath "$SYSDIR"
    File "${BIN}/Glimora.scr"
    SetOutPath "$INSTDIR"
  !endif

  ; Nothing is registered for an install that is not whole: the markers would send the programs,
  ; and the uninstall entry the user, to a folder without them.
  Call CheckInstalledFiles
  ${If} ${Errors}
    Call UndoFileSteps
    SetErrorLevel 2
    Abort "安装失败：无法写入 $INSTDIR"
  ${EndIf}

  ; A standard user runs the address book and writes the contacts file and its journal here.
  ${If} ${FileExists} "$SYSDIR\icacls.exe"
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$INSTDIR\data" /grant *S-1-5-32-545:(OI)(CI)M /T /C'
  ${Else}
    nsExec::ExecToLog '"$SYSDIR\cacls.exe" "$INSTDIR\data" /E /T /C /G Users:C'
  ${EndIf}
  Pop $0
  DetailPrint "data 文件夹权限设置结果：$0"

  ClearErrors
  WriteUninstaller "$INSTDIR\uninst.exe"
  ${If} ${Errors}
    Call UndoFileSteps
    SetErrorLevel 2
    Abort "安装失败：无法写入 $INSTDIR\uninst.exe"
  ${EndIf}

  ; Compared exactly by the programs: same characters, same case, nothing around them.
  WriteRegStr HKCU "${SETTINGS_KEY}" "install" "Zentri has been installed successfully"
  WriteRegStr HKCU "${SETTINGS_KEY}" "Addinst" "Linvora has been installed successfully"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Zentri.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninst.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninst.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

; Sets the error flag when a file the install puts down is not there (a step that failed without saying so).
Function CheckInstalledFiles
  ${IfNot} ${FileExists} "$INSTDIR\Zentri.exe"
  ${OrIfNot} ${FileExists} "$INSTDIR\Linvora.exe"
  ${OrIfNot} ${FileExists} "$INSTDIR\mail.wav"
  ${OrIfNot} ${FileExists} "${CONTACTS}"
  ${OrIfNot} ${FileExists} "$INSTDIR\LockWS.lnk"
  ${OrIfNot} ${FileExists} "$INSTDIR\sleep.lnk"
  ${OrIfNot} ${FileExists} "${MENU_FOLDER}\${PRODUCT}.lnk"
  ${OrIfNot} ${FileExists} "${MENU_FOLDER}\通讯录.lnk"
    SetErrors
  ${EndIf}
  !if /FileExists "${BIN}/Glimora.scr"
    ${IfNot} ${FileExists} "$SYSDIR\Glimora.scr"
      SetErrors
    ${EndIf}
  !endif
FunctionEnd

; Takes away what this run put down where nothing was before. A folder that was there (an earlier
; install, the user's contacts) keeps what it had; folders go only when empty.
Function UndoFileSteps
  SetOutPath "$TEMP"
  ${If} $FolderWasThere == 0
    Delete "$INSTDIR\Zentri.exe"
    Delete "$INSTDIR\Linvora.exe"
    Delete "$INSTDIR\mail.wav"
    Delete "$INSTDIR\LockWS.lnk"
    Delete "$INSTDIR\sleep.lnk"
    Delete "$INSTDIR\uninst.exe"
  ${EndIf}
  ${If} $ContactsWereThere == 0
    Delete "${CONTACTS}"
  ${EndIf}
  ${If} $FolderWasThere == 0
    RMDir "$INSTDIR\data"
    ; A program the shell started when a shortcut was saved may still be working in the folder
    ; (Wine's menu builder): wait for it a few seconds at most.
    StrCpy $1 0
    ${Do}
      RMDir "$INSTDIR"
      ${IfNot} ${FileExists} "$INSTDIR\*.*"
      ${OrIf} $1 >= 25
        ${Break}
      ${EndIf}
      IntOp $1 $1 + 1
      Sleep 200
    ${Loop}
  ${EndIf}
  ${If} $MenuWasThere == 0
    Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
    Delete "${MENU_FOLDER}\通讯录.lnk"
    RMDir "${MENU_FOLDER}"
  ${EndIf}
  !if /FileExists "${BIN}/Glimora.scr"
    ${If} $SaverWasThere == 0
      Delete "$SYSDIR\Glimora.scr"
    ${EndIf}
  !endif
FunctionEnd

Section "Uninstall"
  ; The contacts stay unless the user asks otherwise; a silent uninstall keeps them.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(ASK_DELETE_CONTACTS)" /SD IDNO IDNO keep_contacts
    Delete "${CONTACTS}"
    Delete "${CONTACTS}-wal"
    Delete "${CONTACTS}-shm"
  keep_contacts:

  Delete "$INSTDIR\Zentri.exe"
  Delete "$INSTDIR\Linvora.exe"
  Delete "$INSTDIR\mail.wav"
  Delete "$INSTDIR\LockWS.lnk"
  Delete "$INSTDIR\sleep.lnk"
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\通讯录.lnk"
  RMDir "${MENU_FOLDER}"
  !if /FileExists "${BIN}/Glimora.scr"
    Delete "$SYSDIR\Glimora.scr"
  !endif

  ; Only the markers: the user's own settings under the same key stay.
  DeleteRegValue HKCU "${SETTINGS_KEY}" "install"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "Addinst"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"

  Delete "$INSTDIR\uninst.exe"
  RMDir "$INSTDIR\data"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
