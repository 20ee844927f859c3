; The installer of the Windows edition. For all users, it puts quorvane.exe
; and its licence into a folder of their own below Program Files, adds a
; Start-menu entry and an uninstaller that the system lists among the
; installed programs, and writes nothing else. The uninstaller removes
; exactly those, one by one: never a whole folder, since the folder is the
; one the user chose and may hold files of the user's own. Neither of them
; touches a copy of Quorvane that is running, and the uninstaller removes
; the program from the list of installed programs only once every file of
; it is gone.
;   makensis -DVERSION=<version> -DFILES=<folder> -DICON=<quorvane.ico> -DWIZARD=<wizard.bmp>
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

; Whether quorvane.exe in the program's folder is in use ($0 is 1 if so).
; Windows, and Wine too, refuse to open the file of a running program for
; writing, with a sharing violation, from the moment it starts and
; whichever way it was started. Its main window would not do: it is not
; there yet while the program starts, and a copy started from elsewhere
; has one too, though it is in no one's way. Opening the file changes
; nothing in it.
!macro RunningChecks UN
Function ${UN}QuorvaneInUse
  Push $1
  Push $2
  StrCpy $0 0
  ; GENERIC_WRITE, shared for reading, writing and deleting, OPEN_EXISTING.
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\quorvane.exe", i 0x40000000, i 7, p 0, i 3, i 0, p 0) p.r1 ?e'
  Pop $2
  ${If} $1 P<> -1
    System::Call 'kernel32::CloseHandle(p r1)'
  ${ElseIf} $2 = 32 ; ERROR_SHARING_VIOLATION
    StrCpy $0 1
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd

; Asks the user to close Quorvane for as long as it runs and the user
; chooses Retry ($0 is 0 then). $0 is 1 if the user chose Cancel, or at
; once in a silent run, which has no one to ask: it fails rather than wait
; for a program that may never end.
Function ${UN}WaitUntilQuorvaneIsClosed
  retry:
    Call ${UN}QuorvaneInUse
    StrCmp $0 1 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Quorvane is running. Close it, then click Retry." /SD IDCANCEL IDRETRY retry
  closed:
FunctionEnd
!macroend
!insertmacro RunningChecks ""
!insertmacro RunningChecks "un."

; Removes FILE and adds it to the list in $1, one a line, if it is still
; there afterwards, for whatever reason.
!macro RemoveFile FILE
  Delete "${FILE}"
  ${If} ${FileExists} "${FILE}"
    StrCpy $1 "$1${FILE}$\r$\n"
  ${EndIf}
!macroend

; Tells the user which files are left in $1, if any, and ends the
; uninstallation as failed, with the uninstall entry and the uninstaller
; kept so that it can be run again.
!macro FailIfFilesLeft
  ${If} $1 != ""
    MessageBox MB_ICONSTOP "These files could not be removed:$\r$\n$\r$\n$1$\r$\nQuorvane stays in the list of installed programs. Close any program that uses these files, then uninstall Quorvane again." /SD IDOK
    DetailPrint "Not removed: $1"
    SetErrorLevel 2
    Abort "Quorvane was not removed completely."
  ${EndIf}
!macroend

Function un.onInit
  !insertmacro RequireAdministrator
FunctionEnd

Section
  ; Over an earlier copy that is running, the installer writes nothing.
  Call WaitUntilQuorvaneIsClosed
  ${If} $0 = 1
    SetErrorLevel 32 ; ERROR_SHARING_VIOLATION
    Abort "Quorvane was not installed. Nothing was changed."
  ${EndIf}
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
  Call un.WaitUntilQuorvaneIsClosed
  ${If} $0 = 1
    SetErrorLevel 32 ; ERROR_SHARING_VIOLATION
    Abort "Quorvane was not uninstalled. Nothing was removed."
  ${EndIf}
  StrCpy $1 ""
  !insertmacro RemoveFile "$INSTDIR\quorvane.exe"
  !insertmacro RemoveFile "$INSTDIR\LICENSE.txt"
  !insertmacro RemoveFile "$SMPROGRAMS\Quorvane.lnk"
  !insertmacro FailIfFilesLeft
  ; The uninstaller goes last, once nothing else is left. Run in place
  ; ("Uninstall.exe /S _?=FOLDER") instead of from its copy in the Temp
  ; folder, it cannot delete itself: whoever runs it so deletes it
  ; afterwards, as NSIS documents.
  ${If} "$EXEPATH" != "$INSTDIR\Uninstall.exe"
    !insertmacro RemoveFile "$INSTDIR\Uninstall.exe"
    !insertmacro FailIfFilesLeft
  ${EndIf}
  ; Only if nothing else is left in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
