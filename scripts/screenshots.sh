#!/usr/bin/env bash
# Remakes every picture under docs/screenshots/ from the program itself, headless, on the demo's virtual mouse
# and receiver. Usage: scripts/screenshots.sh [NAME ...]   (names without .png; all when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."

# The test packages: the link dialog's pictures put program windows on an X desktop (Xvfb, openbox, xmessage).
scripts/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test --target krv512qx-screenshot

# Two more profiles, the first of them activated, and the toasts gone.
profiles_en="wait:800 click:createProfile wait:500 type:Game key:Return wait:500 click:createProfile wait:500 type:Work key:Return wait:500 click:profileRow_1 wait:3500"
profiles_zh="wait:800 click:createProfile wait:500 type:游戏 key:Return wait:500 click:createProfile wait:500 type:办公 key:Return wait:500 click:profileRow_1 wait:3500"
cable="/detail?productName=KRV512QX"
macros_en="macro:Reload macro:Grenade_throw macro:Build_ramp_and_wall"
macros_zh="macro:换弹 macro:投掷手雷 macro:快速建造"
# The macro tab of the fourth button's panel, the create dialog on it, and a recording of A, Space and a click.
macro_tab="wait:1200 click:keyLabel_4 wait:800 click:keySettingsTab_3 wait:300"
recorded="click:macroType_2 wait:800 click:macroRecord scan:38 scan:65 click:macroSpaceUsed"
# A macro one event short of the mouse's memory, two more recorded into it, and Save refused.
capacity="wait:1200 macro:Spam events:494 click:keyLabel_4 wait:800 click:keySettingsTab_3 wait:300 click:editMacro_0 wait:1000 click:macroRecord scan:38 scan:48 click:macroRecord wait:300 click:macroSave"

# Three programs with windows; the last profile linked to the first of them, then the link dialog of the
# first profile with a game ticked and a Windows game's executable typed in.
programs="window:firefox-esr=Firefox_ESR window:steam_app_1245620=ELDEN_RING window:hl2_linux=Half-Life_2"
linked="click:profileMore_2 wait:400 click:profileLink_2 wait:800 click:programChoice_0 click:dialogConfirm wait:3000"
linking="$linked click:profileMore_1 wait:400 click:profileLink_1 wait:800 click:programChoice_1 click:programNameField type:eldenring.exe key:Return"

# The window of a 1080p laptop at 150 %.
laptop="size:1280x720 wait:600"

# name | language | route | steps (see tools/screenshot/main.cpp)
shots=(
  "laptop-home-en|en_US|/|$laptop"
  "laptop-home-zh|zh_CN|/|$laptop"
  "laptop-key-en|en_US|$cable|$laptop wait:1200 click:keyLabel_2 wait:800"
  "laptop-key-zh|zh_CN|$cable|$laptop wait:1200 click:keyLabel_2 wait:800"
  "laptop-dpi-en|en_US|$cable|$laptop click:tab_mousedpi wait:800"
  "laptop-dpi-zh|zh_CN|/detail?productName=USB%20DONGLE|$laptop click:tab_mousedpi wait:800"
  "laptop-macro-editor-en|en_US|$cable|$laptop $macro_tab click:createMacro wait:800 type:Jump key:Return wait:600 $recorded click:macroRecord wait:300"
  "laptop-macro-editor-zh|zh_CN|$cable|$laptop $macro_tab click:createMacro wait:800 type:跳跃 key:Return wait:600 $recorded click:macroRecord wait:300"
  "home-en|en_US|/|"
  "home-zh|zh_CN|/|"
  "detail-en|en_US|/detail?productName=KRV512QX|"
  "detail-zh|zh_CN|/detail?productName=USB%20DONGLE|"
  "language-menu-zh|zh_CN|/|click:languageButton"
  "grant-chooser-en|en_US|/|click:addDeviceButton"
  "grant-chooser-blocked-en|en_US|/|$laptop blocked-chooser wait:800"
  "grant-chooser-blocked-zh|zh_CN|/|blocked-chooser wait:800"
  "focus-en|en_US|/detail?productName=KRV512QX|key:Tab key:Tab key:Tab"
  "dpi-en|en_US|/detail?productName=KRV512QX|click:tab_mousedpi"
  "dpi-zh|zh_CN|/detail?productName=USB%20DONGLE|click:tab_mousedpi"
  "performance-en|en_US|/detail?productName=USB%20DONGLE|click:tab_mouseconfig wait:800"
  "performance-zh|zh_CN|/detail?productName=KRV512QX|click:tab_mouseconfig wait:800"
  "others-en|en_US|/detail?productName=USB%20DONGLE|click:tab_mousesetting wait:800"
  "others-zh|zh_CN|/detail?productName=KRV512QX|click:tab_mousesetting wait:800"
  "reset-dialog-en|en_US|/detail?productName=USB%20DONGLE|click:tab_mousesetting wait:800 click:factoryRecovery wait:600"
  "key-map-en|en_US|$cable|wait:1200"
  "key-map-zh|zh_CN|/detail?productName=USB%20DONGLE|wait:1200"
  "key-system-en|en_US|$cable|wait:1200 click:keyLabel_2 wait:800"
  "key-system-zh|zh_CN|$cable|wait:1200 click:keyLabel_2 wait:800"
  "key-keyboard-en|en_US|$cable|wait:1200 click:keyLabel_3 wait:800 click:keySettingsTab_1 wait:300"
  "key-keyboard-zh|zh_CN|$cable|wait:1200 click:keyLabel_3 wait:800 click:keySettingsTab_1 wait:300"
  "key-instruction-en|en_US|$cable|wait:1200 click:keyLabel_4 wait:800 click:keySettingsTab_2 wait:300"
  "key-instruction-zh|zh_CN|$cable|wait:1200 click:keyLabel_4 wait:800 click:keySettingsTab_2 wait:300"
  "key-macro-en|en_US|$cable|wait:1200 $macros_en click:keyLabel_4 wait:800 click:keySettingsTab_3 wait:300"
  "key-macro-zh|zh_CN|$cable|wait:1200 $macros_zh click:keyLabel_4 wait:800 click:keySettingsTab_3 wait:300"
  "key-assigned-en|en_US|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_Forward wait:600"
  "key-assigned-zh|zh_CN|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_前进 wait:600"
  "key-restore-en|en_US|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_Forward wait:3500 hover:keyLabel_4 hover:keyLabel_3 wait:600"
  "key-restore-zh|zh_CN|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_前进 wait:3500 hover:keyLabel_4 hover:keyLabel_3 wait:600"
  "key-reset-dialog-en|en_US|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_Forward wait:3500 click:resetAllButtons wait:600"
  "key-reset-dialog-zh|zh_CN|$cable|wait:1200 click:keyLabel_3 wait:800 click:entry_前进 wait:3500 click:resetAllButtons wait:600"
  "macro-name-en|en_US|$cable|$macro_tab click:createMacro wait:800 type:Jump"
  "macro-name-zh|zh_CN|$cable|$macro_tab click:createMacro wait:800 type:跳跃"
  "macro-type-en|en_US|$cable|$macro_tab click:createMacro wait:800 type:Jump key:Return wait:600"
  "macro-type-zh|zh_CN|$cable|$macro_tab click:createMacro wait:800 type:跳跃 key:Return wait:600"
  "macro-recording-en|en_US|$cable|$macro_tab click:createMacro wait:800 type:Jump key:Return wait:600 $recorded"
  "macro-editor-en|en_US|$cable|$macro_tab click:createMacro wait:800 type:Jump key:Return wait:600 $recorded click:macroRecord wait:300 hover:macroAction_2"
  "macro-editor-zh|zh_CN|$cable|$macro_tab click:createMacro wait:800 type:跳跃 key:Return wait:600 $recorded click:macroRecord wait:300 hover:macroAction_2"
  "macro-insert-menu-en|en_US|$cable|$macro_tab click:createMacro wait:800 type:Jump key:Return wait:600 $recorded click:macroRecord wait:300 hover:macroAction_4 click:macroInsertAfter_4 wait:300"
  "macro-insert-menu-zh|zh_CN|$cable|$macro_tab click:createMacro wait:800 type:跳跃 key:Return wait:600 $recorded click:macroRecord wait:300 hover:macroAction_4 click:macroInsertAfter_4 wait:300"
  "macro-capacity-en|en_US|$cable|$capacity"
  "macro-capacity-zh|zh_CN|$cable|$capacity"
  "profiles-en|en_US|$cable|$profiles_en"
  "tray-menu-en|en_US|$cable|$profiles_en tray"
  "tray-menu-zh|zh_CN|$cable|$profiles_zh tray"
  "profiles-zh|zh_CN|$cable|$profiles_zh"
  "profile-menu-en|en_US|$cable|$profiles_en click:profileMore_1 wait:600"
  "profile-menu-zh|zh_CN|$cable|$profiles_zh click:profileMore_1 wait:600"
  "create-dialog-error-en|en_US|$cable|$profiles_en click:createProfile wait:500 type:Game wait:300"
  "create-dialog-error-zh|zh_CN|$cable|$profiles_zh click:createProfile wait:500 type:a:b wait:300"
  "rename-dialog-en|en_US|$cable|$profiles_en click:profileMore_2 wait:400 click:profileRename_2 wait:600"
  "rename-dialog-zh|zh_CN|$cable|$profiles_zh click:profileMore_2 wait:400 click:profileRename_2 wait:600"
  "delete-dialog-en|en_US|$cable|$profiles_en click:profileMore_2 wait:400 click:profileDelete_2 wait:600"
  "delete-dialog-zh|zh_CN|$cable|$profiles_zh click:profileMore_2 wait:400 click:profileDelete_2 wait:600"
  "link-dialog-en|en_US|$cable|$programs $profiles_en $linking"
  "link-dialog-zh|zh_CN|$cable|$programs $profiles_zh $linking"
  "profiles-linked-en|en_US|$cable|$programs $profiles_en $linking click:dialogConfirm wait:2500 hover:profileRow_1 wait:800"
  "profiles-linked-zh|zh_CN|$cable|$programs $profiles_zh $linking click:dialogConfirm wait:2500 hover:profileRow_1 wait:800"
  "laptop-link-dialog-en|en_US|$cable|$laptop $programs $profiles_en $linking"
)

wanted=("$@")
for shot in "${shots[@]}"; do
  IFS='|' read -r name language route steps <<<"$shot"
  if [[ ${#wanted[@]} -gt 0 && ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  read -r -a step_list <<<"$steps"
  # The test build carries the sanitizers; what Qt keeps until exit is no finding of ours.
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
    build/test/bin/krv512qx-screenshot "docs/screenshots/$name.png" "$language" "$route" "${step_list[@]}" \
    2>/dev/null
  echo "docs/screenshots/$name.png"
done

# The home screen on a GPU, where the scene graph keeps the star field's trail; under Xvfb Mesa's llvmpipe
# plays the GPU.
if [[ ${#wanted[@]} -eq 0 || " ${wanted[*]} " == *" home-gpu-en "* ]]; then
  scripts/install-deps.sh only xvfb libgl1-mesa-dri >/dev/null
  ASAN_OPTIONS=detect_leaks=0 QSG_RHI_BACKEND=opengl xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/test/bin/krv512qx-screenshot docs/screenshots/home-gpu-en.png en_US / 2>/dev/null
  echo "docs/screenshots/home-gpu-en.png"
fi
