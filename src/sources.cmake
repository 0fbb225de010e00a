# The source lists of the libraries and programs built from src/, relative
# to src/: one file a line, grouped by folder, sorted. A new .cpp goes into
# one of them (the check "Build.EverySourceListed" names a file in none).

# The firmware: everything the handset runs, down to the platform interface
# (src/target.h and the radio chips of src/protocol/interface.h), and the
# VODU-10's tables of inputs, buttons and sticks.
set(VELMORA_FW_SOURCES
  autodimmer.cpp
  battery.cpp
  buttons.cpp
  curves.cpp
  datalog.cpp
  inputs.cpp
  main.cpp
  misc.cpp
  mixer.cpp
  mixer_list.cpp
  mixer_standard.cpp
  model_services.cpp
  music.cpp
  protocol_queries.cpp
  telemetry.cpp
  timer.cpp
  version.cpp

  config/curve_points.cpp
  config/datalog_names.cpp
  config/display.cpp
  config/font_names.cpp
  config/ini.cpp
  config/lang_switch.cpp
  config/language.cpp
  config/layout.cpp
  config/limit_default.cpp
  config/mixer_names.cpp
  config/model.cpp
  config/model_hooks.cpp
  config/model_icon.cpp
  config/model_keys.cpp
  config/model_read.cpp
  config/model_values.cpp
  config/model_write.cpp
  config/save.cpp
  config/telem_names.cpp
  config/telem_record.cpp
  config/timer_names.cpp
  config/tx.cpp

  gui/bargraph.cpp
  gui/button.cpp
  gui/dialog.cpp
  gui/gui.cpp
  gui/image.cpp
  gui/keyboard.cpp
  gui/label.cpp
  gui/listbox.cpp
  gui/rect.cpp
  gui/round_box.cpp
  gui/scrollable.cpp
  gui/scrollbar.cpp
  gui/textsel.cpp
  gui/xygraph.cpp

  gui/128x64x1/screen_clip.cpp

  pages/128x64x1/about_page.cpp
  pages/128x64x1/chantest_page.cpp
  pages/128x64x1/datalog_page.cpp
  pages/128x64x1/dialogs.cpp
  pages/128x64x1/lang_select.cpp
  pages/128x64x1/main_config.cpp
  pages/128x64x1/main_layout.cpp
  pages/128x64x1/main_page.cpp
  pages/128x64x1/menus.cpp
  pages/128x64x1/mixer_curves.cpp
  pages/128x64x1/mixer_limits.cpp
  pages/128x64x1/mixer_page.cpp
  pages/128x64x1/mixer_setup.cpp
  pages/128x64x1/model_config.cpp
  pages/128x64x1/model_loadsave.cpp
  pages/128x64x1/model_page.cpp
  pages/128x64x1/pages.cpp
  pages/128x64x1/reorder_list.cpp
  pages/128x64x1/splash_page.cpp
  pages/128x64x1/std_channels.cpp
  pages/128x64x1/std_curves.cpp
  pages/128x64x1/std_drexp.cpp
  pages/128x64x1/std_gyro.cpp
  pages/128x64x1/std_swash.cpp
  pages/128x64x1/std_switches.cpp
  pages/128x64x1/std_throhold.cpp
  pages/128x64x1/std_traveladj.cpp
  pages/128x64x1/telemconfig_page.cpp
  pages/128x64x1/telemtest_page.cpp
  pages/128x64x1/timer_page.cpp
  pages/128x64x1/toggle_select.cpp
  pages/128x64x1/trim_page.cpp
  pages/128x64x1/tx_configure.cpp
  pages/128x64x1/usb_page.cpp

  pages/common/_dialogs.cpp
  pages/common/_lang_select.cpp
  pages/common/_main_page.cpp
  pages/common/_mixer_page.cpp
  pages/common/_model_files.cpp
  pages/common/_model_page.cpp
  pages/common/_pages.cpp
  pages/common/_reorder_list.cpp
  pages/common/_std_mixer.cpp
  pages/common/_toggle_select.cpp
  pages/common/_usb_page.cpp

  protocol/a7105_setup.cpp
  protocol/cyrf6936_setup.cpp
  protocol/dsm2.cpp
  protocol/flysky.cpp
  protocol/frsky.cpp
  protocol/hisky.cpp
  protocol/hubsan.cpp
  protocol/j6pro.cpp
  protocol/nrf24l01_setup.cpp
  protocol/ppmout.cpp
  protocol/protocol.cpp
  protocol/skyartec_cc2500.cpp
  protocol/slt.cpp
  protocol/usbhid.cpp
  protocol/v202.cpp
  protocol/vodu.cpp
  protocol/wk2x01.cpp

  screen/lcd_bmp.cpp
  screen/lcd_gfx.cpp
  screen/lcd_string.cpp

  screen/128x64x1/usb_logo.cpp

  target/zud_orov10/capabilities.cpp

  telemetry/telem_dsm.cpp
  telemetry/telem_vodu.cpp
  telemetry/telem_vodu_standin.cpp
)

# The emulated VODU-10 under both platforms (the window and the headless
# one): its drivers behind the platform interface, and its outside inputs.
set(VELMORA_EMU_SOURCES
  target/common/emu/clock.cpp
  target/common/emu/filesystem.cpp
  target/common/emu/radio/hid.cpp
  target/common/emu/radio/hid_joystick.cpp
  target/common/emu/idle_drivers.cpp
  target/common/emu/keys.cpp
  target/common/emu/power.cpp
  target/common/emu/printf.cpp
  target/common/emu/radio/pwm.cpp
  target/common/emu/radio/module_pins.cpp
  target/common/emu/radio/radio.cpp
  target/common/emu/radio/radio_a7105.cpp
  target/common/emu/radio/radio_cc2500.cpp
  target/common/emu/radio/radio_cyrf6936.cpp
  target/common/emu/radio/radio_line.cpp
  target/common/emu/radio/radio_log.cpp
  target/common/emu/radio/radio_nrf24l01.cpp
  target/common/emu/readout.cpp
  target/common/emu/replace.cpp
  target/common/emu/sound/sound.cpp
  target/common/emu/radio/uinput.cpp
  target/common/emu/sound/sound_wav.cpp
  target/common/emu/sound/tone.cpp
  target/common/emu/sound/wav_file.cpp

  target/zud_orov10/channels.cpp
  target/zud_orov10/stick_rest.cpp
  target/zud_orov10/lcd.cpp

  target/common/emu/outside/control.cpp
  target/common/emu/outside/control_channel.cpp
  target/common/emu/outside/control_decimal.cpp
  target/common/emu/outside/control_pace.cpp
  target/common/emu/window/emu_settings.cpp
  target/common/emu/window/handset_moves.cpp
  target/common/emu/outside/joystick.cpp
  target/common/emu/window/picture_zoom.cpp
  target/common/emu/window/pointer_map.cpp
  target/common/emu/outside/snapshot.cpp
  target/common/emu/window/snapshot_folder.cpp
  target/common/emu/outside/stick_names.cpp
  target/common/emu/outside/telem_inject.cpp
)

# The desktop's sound system and game controllers, through SDL: linked by
# the window program and the tests of these (not by the runner).
set(VELMORA_SDL_SOURCES
  target/common/emu/outside/gamepad.cpp
  target/common/emu/sdl_setup.cpp
  target/common/emu/sound/sound_live.cpp
)

# The window platform: the FLTK window and the tick of the desktop's clock;
# and the window program's entry point.
set(VELMORA_WINDOW_SOURCES
  target/common/emu/window/fltk.cpp
  target/common/emu/window/gimbal.cpp
  target/common/emu/window/handset_panel.cpp
  target/common/emu/window/help_overlay.cpp
  target/common/emu/window/knob_slider.cpp
  target/common/emu/window/switch_picture.cpp
  target/common/emu/tick.cpp
)
set(VELMORA_WINDOW_MAIN_SOURCES
  target/common/emu/window/entry.cpp
)

# The headless platform (the LCD in memory, a clock advanced by ticks), the
# runner built on it and the runner program's entry point.
set(VELMORA_HEADLESS_SOURCES
  target/headless/platform.cpp
)
set(VELMORA_RUNNER_SOURCES
  target/headless/runner.cpp
)
set(VELMORA_RUNNER_MAIN_SOURCES
  target/headless/runner_main.cpp
)

foreach(list FW EMU SDL WINDOW WINDOW_MAIN HEADLESS RUNNER RUNNER_MAIN)
  list(TRANSFORM VELMORA_${list}_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
