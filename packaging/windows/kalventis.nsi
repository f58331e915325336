; The Windows installer: a per-user install (no administrator rights) into
; the user's own programs folder, where the game folder stays writable as
; the game expects. Built by CMake (target windows_installer):
;   makensis -DVERSION=1.15 -DVERSION4=1.15.0.0 -DGAME_DIR=<game folder> -DICON=<.ico> -DOUT_FILE=<setup.exe> kalventis.nsi
; A 64-bit installer for the 64-bit game (and for a Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalventis"
!define PUBLISHER "Kalventis team"
; The class of the game's main window: how a running copy is found.
!define GAME_WINDOW_CLASS "KALVENTIS"
; Saved games open with the game from Explorer's "Open with"; the player's
; own choice of program for .sav files stays theirs.
!define PROGID "Kalventis.SavedGame"
!define CLASSES "Software\Classes"
; Tells Explorer that file types changed (SHCNE_ASSOCCHANGED).
!macro ASSOCIATIONS_CHANGED
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Name "Kalventis ${VERSION}"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kalventis"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "Kalventis"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Kalventis ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "(c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CloseRunningGame
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalventis.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(START_GAME)"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.CloseRunningGame
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the default; the system's language is chosen when it is one
; of these, with no question.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Russian"

LangString START_GAME ${LANG_ENGLISH} "Start Kalventis"
LangString START_GAME ${LANG_GERMAN} "Kalventis starten"
LangString START_GAME ${LANG_FRENCH} "Lancer Kalventis"
LangString START_GAME ${LANG_RUSSIAN} "Запустить Kalventis"

LangString GAME_RUNNING ${LANG_ENGLISH} "Kalventis is running. Close it, then choose Retry."
LangString GAME_RUNNING ${LANG_GERMAN} "Kalventis läuft noch. Beenden Sie es und wählen Sie dann Wiederholen."
LangString GAME_RUNNING ${LANG_FRENCH} "Kalventis est en cours d'exécution. Fermez-le, puis choisissez Réessayer."
LangString GAME_RUNNING ${LANG_RUSSIAN} "Kalventis запущен. Закройте его и нажмите «Повтор»."

LangString REMOVE_PLAYER_FILES ${LANG_ENGLISH} "Also remove your settings, high scores and the game you left off?$\r$\n$\r$\nThe games you saved yourself are kept."
LangString REMOVE_PLAYER_FILES ${LANG_GERMAN} "Auch Ihre Einstellungen, Bestenliste und das unterbrochene Spiel entfernen?$\r$\n$\r$\nSelbst gespeicherte Spiele bleiben erhalten."
LangString REMOVE_PLAYER_FILES ${LANG_FRENCH} "Supprimer aussi vos réglages, vos meilleurs scores et la partie interrompue ?$\r$\n$\r$\nLes parties que vous avez enregistrées sont conservées."
LangString REMOVE_PLAYER_FILES ${LANG_RUSSIAN} "Удалить также ваши настройки, рекорды и прерванную игру?$\r$\n$\r$\nСохранённые вами игры останутся."

LangString REMOVE_SAVED_GAMES ${LANG_ENGLISH} "The program folder also holds games you saved yourself. Remove them too?"
LangString REMOVE_SAVED_GAMES ${LANG_GERMAN} "Im Programmordner liegen auch selbst gespeicherte Spiele. Auch diese entfernen?"
LangString REMOVE_SAVED_GAMES ${LANG_FRENCH} "Le dossier du programme contient aussi des parties que vous avez enregistrées. Les supprimer aussi ?"
LangString REMOVE_SAVED_GAMES ${LANG_RUSSIAN} "В папке программы есть и сохранённые вами игры. Удалить и их?"

LangString SAVED_GAME_TYPE ${LANG_ENGLISH} "Kalventis saved game"
LangString SAVED_GAME_TYPE ${LANG_GERMAN} "Kalventis-Spielstand"
LangString SAVED_GAME_TYPE ${LANG_FRENCH} "Partie enregistrée Kalventis"
LangString SAVED_GAME_TYPE ${LANG_RUSSIAN} "Сохранённая игра Kalventis"

; A running game holds its files open: asked to close it until it is closed
; or the player gives up (a silent run gives up at once).
!macro CLOSE_RUNNING_GAME
  retry:
    FindWindow $0 "${GAME_WINDOW_CLASS}"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GAME_RUNNING)" /SD IDCANCEL IDRETRY retry
    Abort
  closed:
!macroend

Function CloseRunningGame
  !insertmacro CLOSE_RUNNING_GAME
FunctionEnd

Function un.CloseRunningGame
  !insertmacro CLOSE_RUNNING_GAME
FunctionEnd

Section "Kalventis"
  ; A silent install has no page to check on.
  IfSilent 0 +2
    Call CloseRunningGame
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

  WriteRegStr HKCU "${CLASSES}\.sav\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "$(SAVED_GAME_TYPE)"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\kalventis.exe",0'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\kalventis.exe" "%1"'
  !insertmacro ASSOCIATIONS_CHANGED

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kalventis"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://kalventis.org"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\kalventis.exe",0'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The games the player saved into the program folder: every .sav file there
; but the game's own (autosave.sav, game_*.sav). Counts them into $R8, and
; deletes them too when $R9 is "delete".
Function un.PlayerSavedGames
  StrCpy $R8 0
  FindFirst $0 $1 "$INSTDIR\*.sav"
  loop:
    StrCmp $1 "" done
    StrCmp $1 "autosave.sav" next
    StrCpy $2 $1 5
    StrCmp $2 "game_" next
    IntOp $R8 $R8 + 1
    StrCmp $R9 "delete" 0 next
    Delete "$INSTDIR\$1"
  next:
    FindNext $0 $1
    Goto loop
  done:
  FindClose $0
FunctionEnd

Section "Uninstall"
  ; Nothing is left to read once the files are gone.
  SetAutoClose true
  IfSilent 0 +2
    Call un.CloseRunningGame
  Delete "$INSTDIR\kalventis.exe"
  RMDir /r "$INSTDIR\texts"
  RMDir /r "$INSTDIR\tutorial"
  ; Marks only a running copy; never the player's.
  Delete "$INSTDIR\kalventis.lock"
  Delete "$SMPROGRAMS\Kalventis\Kalventis.lnk"
  RMDir "$SMPROGRAMS\Kalventis"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${CLASSES}\.sav\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.sav\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.sav"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  !insertmacro ASSOCIATIONS_CHANGED

  ; What the player made stays unless they say otherwise; No is the
  ; default, for Enter as for a silent uninstall. The files the game makes
  ; itself (settings, high scores, the game left off, the game records) are
  ; one question; the games the player saved, a second one.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(REMOVE_PLAYER_FILES)" /SD IDNO IDNO keep_game_files
    RMDir /r "$INSTDIR\config"
    Delete "$INSTDIR\autosave.sav"
    Delete "$INSTDIR\game_*.sav"
  keep_game_files:
  StrCpy $R9 "count"
  Call un.PlayerSavedGames
  StrCmp $R8 0 saved_games_done
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(REMOVE_SAVED_GAMES)" /SD IDNO IDNO saved_games_done
    StrCpy $R9 "delete"
    Call un.PlayerSavedGames
  saved_games_done:
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
