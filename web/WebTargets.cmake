# The browser build's two programs, from app/main.cpp:
#   page/sphaera.html (+ .js .wasm .data): the page, with the assets and fonts preloaded
#   sphaera-node.js (+ .wasm): the same game under node, reading the real files,
#     for the bot and scenario comparisons with the desktop build
set(web_dir ${PROJECT_SOURCE_DIR}/web)

add_executable(sphaera-node main.cpp)
target_link_libraries(sphaera-node PRIVATE sphaera_app)
target_link_options(sphaera-node PRIVATE ${SPHAERA_WEB_NODE_LINK})

add_executable(sphaera main.cpp)
target_link_libraries(sphaera PRIVATE sphaera_app)
# The page and its companions alone in one folder, the one that is served.
set_target_properties(sphaera PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
set(fonts
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
  /usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss)
# SHELL: keeps each flag with its file (link options are de-duplicated).
# The catalogues go to /locale, beside /assets, where the game looks for them.
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${SPHAERA_LOCALE_DIR}@/locale")
# The CJK faces at the build's own fonts path, where the game looks for them.
foreach(f ${fonts} ${SPHAERA_CJK_FONTS})
  list(APPEND preload "SHELL:--preload-file ${f}@${f}")
endforeach()
target_link_options(sphaera PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  # SDL's audio and frame callbacks need these two, which nothing else pulls in
  # (a file, because their names start with '$', which the shell would eat).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json
  # The packaged toolchain has no HTML minifier; the page is small anyway.
  -sMINIFY_HTML=0
  --shell-file ${web_dir}/shell.html
  ${preload})
set_property(TARGET sphaera APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html ${PROJECT_SOURCE_DIR}/assets
             ${SPHAERA_CATALOGUES} ${SPHAERA_CJK_FONTS})
# The catalogues are compiled and the CJK faces cut before the page packs them.
add_dependencies(sphaera catalogues sphaera_cjk_fonts)

# The page's companions: manifest, service worker, icon.
add_custom_command(TARGET sphaera POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/manifest.webmanifest ${web_dir}/sw.js ${web_dir}/page.js
          $<TARGET_FILE_DIR:sphaera>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/sphaera.svg $<TARGET_FILE_DIR:sphaera>/icon.svg
  COMMENT "Page files")
