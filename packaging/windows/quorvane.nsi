; The installer of the Windows edition. For all users, it puts quorvane.exe
; and its licence into a folder of their own below Program Files, adds a
; Start-menu entry and an uninstaller that the system lists among the
; installed programs, and writes nothing else. The uninstaller removes
; exactly those, one by one: never a whole folder, since the folder is the
; one the user chose and may hold files of the user's own.
;   makensis -DVERSION=2.0.0 -DFILES=<folder> -DICON=<quorvane.ico> -DWIZARD=<wizard.bmp>
;            -DOUTFILE=<setup.exe> quorvane.nsi
; FILES holds quorvane.exe and LICENSE.txt as they are handed out; ICON is
; the program's icon, which the installer and the uninstaller carry too, and
; WIZARD the picture at the left of the last page, drawn from that icon.

Unicode true
; A 64-bit installer: a 64-bit program installs into the 64-bit Program
; Files and registry, and NSIS's default 32-bit installer would not even
; start on a Windows without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Per-machine: Program Files and the machine's part of the registry need an
; administrator.
RequestExecutionLevel admin

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
!define PUBLISHER "The Quorvane developers"

Name "Quorvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quorvane"
; An installation over an earlier one goes where that one is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" InstallLocation

VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "Quorvane"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "Quorvane ${VERSION} Setup"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "Copyright (c) 2026 ${PUBLISHER}"

; The installer's own look: the program's icon and picture, and no line
; naming the tool it was made with at the foot of its pages.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
BrandingText " "

; The licence, before anything is installed. It asks for no agreement: the
; MIT licence grants the right to use the program and takes nothing back.
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "Quorvane is free software under the MIT licence."
!define MUI_LICENSEPAGE_TEXT_TOP "Please read the licence before installing Quorvane ${VERSION}."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The licence is also installed as LICENSE.txt beside the program. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Checked at first. A silent installation shows no page, so it starts nothing.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run Quorvane"
!define MUI_FINISHPAGE_RUN_FUNCTION RunQuorvane
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; Where Windows asks for no elevation (UAC turned off), a user who is not an
; administrator could start the installer; it stops before it writes.
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "Quorvane is installed for all users of this computer, which needs an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  ; The Start menu of all users.
  SetShellVarContext all
!macroend

; The installer runs as administrator, and a program it started would too;
; the user's own shell starts the editor instead, with the user's rights, as
; from the Start menu.
Function RunQuorvane
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\quorvane.exe"'
FunctionEnd

Function .onInit
  !insertmacro RequireAdministrator
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${FILES}\quorvane.exe"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvane.lnk" "$INSTDIR\quorvane.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "Quorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\quorvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  ; In KiB, as the list of installed programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

Section Uninstall
  Delete "$SMPROGRAMS\Quorvane.lnk"
  Delete "$INSTDIR\quorvane.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only if nothing else is left in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
