# The Debian packages every module may link; tools/bootstrap installs them.
find_package(Threads REQUIRED)
find_package(Protobuf REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
# zlib comes with libprotobuf-dev; the PNG writer deflates through it.
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
if(VERMILION_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(PkgConfig REQUIRED)

# Header-only or pkg-config packages without CMake configuration.
if(NOT TARGET vermilion_dep_asio)
  add_library(vermilion_dep_asio INTERFACE)
  target_compile_definitions(vermilion_dep_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(vermilion_dep_asio INTERFACE Threads::Threads)
  add_library(vermilion::asio ALIAS vermilion_dep_asio)

  add_library(vermilion_dep_stb INTERFACE)
  target_include_directories(vermilion_dep_stb SYSTEM INTERFACE /usr/include/stb)
  add_library(vermilion::stb ALIAS vermilion_dep_stb)

  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(vermilion_dep_httplib INTERFACE)
  target_link_libraries(vermilion_dep_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
  add_library(vermilion::httplib ALIAS vermilion_dep_httplib)
endif()
