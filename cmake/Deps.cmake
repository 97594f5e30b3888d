# Imported targets for the libraries that scripts/setup cross-builds into TAVLEN_DEPS_PREFIX.
set(_deps_inc ${TAVLEN_DEPS_PREFIX}/include)
set(_deps_lib ${TAVLEN_DEPS_PREFIX}/lib)

function(tavlen_import_static name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${_deps_lib}/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${_deps_inc})
endfunction()

tavlen_import_static(dep::tinyxml libtinyxml.a)
set_property(TARGET dep::tinyxml PROPERTY INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)

tavlen_import_static(dep::jsoncpp libjsoncpp.a)

tavlen_import_static(dep::curl libcurl.a)
set_property(TARGET dep::curl PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
set_property(TARGET dep::curl PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 bcrypt secur32 advapi32 iphlpapi)

tavlen_import_static(dep::ace libACE.a)
set_property(TARGET dep::ace PROPERTY INTERFACE_COMPILE_DEFINITIONS ACE_AS_STATIC_LIBS)
set_property(TARGET dep::ace PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 mswsock netapi32 iphlpapi advapi32 user32)

tavlen_import_static(dep::sqlite libsqlite3.a)

tavlen_import_static(dep::lzma liblzma.a)
set_property(TARGET dep::lzma PROPERTY INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)
