# The fuzz targets, one program each, relative to tests/fuzz: one file a
# line, sorted.
set(VELMORA_FUZZ_SOURCES
  fuzz_bmp.cpp
  fuzz_control.cpp
  fuzz_display.cpp
  fuzz_emu_settings.cpp
  fuzz_font.cpp
  fuzz_ini_tx.cpp
  fuzz_language.cpp
  fuzz_layout.cpp
  fuzz_model.cpp
  fuzz_model_run.cpp
  fuzz_model_trip.cpp
  fuzz_sound.cpp
  fuzz_telemetry.cpp
)
list(TRANSFORM VELMORA_FUZZ_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
