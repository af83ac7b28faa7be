# Libraries found on the system. Real SDL3 is used where it exists; otherwise
# the SDL3-shaped layer in platform/sdl3 maps SDL3's names onto SDL2.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

find_package(SDL3 CONFIG QUIET)
if(SDL3_FOUND)
  set(VESK_REAL_SDL3 ON)
  message(STATUS "SDL3 found: the SDL3 layer stays out")
else()
  set(VESK_REAL_SDL3 OFF)
  find_package(SDL2 CONFIG REQUIRED)
  message(STATUS "SDL3 not found: using the SDL3 layer over SDL2 ${SDL2_VERSION}")
endif()

find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

if(VESK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VESK_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(VESK_TESTS OR VESK_BENCH)
  # References that only tests and benchmarks link: FreeType for fonts, ICU for
  # bidirectional text and Arabic shaping.
  find_package(Freetype REQUIRED)
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
endif()
