; The Windows installer: a per-user install (no administrator rights) into
; the user's own programs folder, where the game folder stays writable as
; the game expects. Built by CMake (target windows_installer):
;   makensis -DVERSION=1.15 -DGAME_DIR=<game folder> -DICON=<.ico> -DOUT_FILE=<setup.exe> kalventis.nsi
; A 64-bit installer for the 64-bit game (and for a Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalventis"

Name "Kalventis ${VERSION}"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kalventis"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kalventis"
  SetOutPath "$INSTDIR"
  File "${GAME_DIR}/kalventis.exe"
  SetOutPath "$INSTDIR\texts"
  File "${GAME_DIR}/texts/*.*"
  SetOutPath "$INSTDIR\tutorial"
  File "${GAME_DIR}/tutorial/*.*"
  ; The player's settings and high scores live here, beside the program.
  CreateDirectory "$INSTDIR\config"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its own folder.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Kalventis"
  CreateShortcut "$SMPROGRAMS\Kalventis\Kalventis.lnk" "$INSTDIR\kalventis.exe" "" "$INSTDIR\kalventis.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kalventis"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalventis.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\kalventis.exe"
  RMDir /r "$INSTDIR\texts"
  RMDir /r "$INSTDIR\tutorial"
  ; Marks only a running copy; never the player's.
  Delete "$INSTDIR\kalventis.lock"
  Delete "$SMPROGRAMS\Kalventis\Kalventis.lnk"
  RMDir "$SMPROGRAMS\Kalventis"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; What the player made stays unless they say otherwise (and in a silent
  ; uninstall).
  MessageBox MB_YESNO|MB_ICONQUESTION "Also remove your saved games, settings and high scores?" /SD IDNO IDNO keep
    RMDir /r "$INSTDIR\config"
    Delete "$INSTDIR\*.sav"
  keep:
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
