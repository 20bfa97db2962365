# Third-party libraries that engine modules name in their Build.cs through
# AddEngineThirdPartyPrivateStaticDependencies(Target, "Name", ...).
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

set(UE_THIRDPARTY_OpenSSL OpenSSL::Crypto OpenSSL::SSL)
set(UE_THIRDPARTY_libcurl CURL::libcurl)
set(UE_THIRDPARTY_ICU ICU::uc ICU::i18n)
set(UE_THIRDPARTY_nlohmann_json nlohmann_json::nlohmann_json)
set(UE_THIRDPARTY_UElibPNG PNG::PNG)
set(UE_THIRDPARTY_libjpeg JPEG::JPEG)
set(UE_THIRDPARTY_zlib ZLIB::ZLIB)
set(UE_THIRDPARTY_Threads Threads::Threads)
set(UE_THIRDPARTY_dl ${CMAKE_DL_LIBS})

# Windows system libraries named through PublicSystemLibraries, and the stand-in module that provides them.
set(UE_SYSTEMLIB_crypt32.lib WindowsDataProtection)
