; The Windows installer, made by scripts/windows.sh from the installed tree STAGE:
;   makensis -DVERSION=1.0.0 -DSTAGE=/path/to/stage -DICON=/path/to/scrollin.ico \
;            -DOUTFILE=/path/to/setup.exe installer.nsi
; A 64-bit-only system (and Wine) starts only a 64-bit installer.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

Name "scrollin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\scrollin"
InstallDirRegKey HKLM "Software\scrollin" "InstallDir"
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\scrollin"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

Section "scrollin"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started from the Start menu in the player's profile: the program finds its data beside itself
  ; and, with no marker file there, keeps the player's files in %APPDATA%\scrollin.
  SetShellVarContext all
  SetOutPath "$PROFILE"
  CreateShortcut "$SMPROGRAMS\scrollin.lnk" "$INSTDIR\scrollin.exe" "" "$INSTDIR\scrollin.exe" 0
  WriteRegStr HKLM "Software\scrollin" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "scrollin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The scrollin developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\scrollin.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the player's saves and settings in
; %APPDATA%\scrollin stay.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\scrollin.lnk"
  RMDir /r "$INSTDIR\files"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\scrollin.exe"
  Delete "$INSTDIR\DejaVuSans.ttf"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\CHANGELOG.md"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\scrollin"
SectionEnd
