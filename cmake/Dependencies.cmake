# Every dependency is a Debian package installed by scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# The renderer: OpenGL ES 3 through EGL (Mesa's software rasteriser headless), an SDL2 window on a desktop,
# and text through FreeType, HarfBuzz and FriBiDi.
find_package(glm REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# Devices: video files decoded with FFmpeg, a real camera through OpenCV's capture (V4L2).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# OpenCV also scales the engine's textures and matches the music game's cards (ORB features, homographies).
find_package(OpenCV REQUIRED COMPONENTS core imgproc videoio features2d calib3d)
# 2D physics (the b2World / b2Body pointer API of 2.4).
find_package(box2d 2.4 REQUIRED)
if(VTA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Local HTTP servers in tests (compiled library in Debian; its flags must match its build).
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(VTA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# 3D collision queries and triggers (Bullet), navigation meshes (Recast/Detour: no CMake or pkg-config
# files in Debian's package, so the libraries are found by name).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(vta_recast INTERFACE)
target_include_directories(vta_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vta_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
# Zip archives (story bundles), QR and DataMatrix decoding and encoding (zxing-cpp), tempo and pitch
# changes of recorded voices (SoundTouch).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET zxing)
pkg_check_modules(SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)
