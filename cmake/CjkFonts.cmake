# The CJK faces the interface falls back to: Noto Sans CJK (Debian's
# fonts-noto-cjk) cut by pyftsubset (fonttools) to the glyphs the Japanese,
# Chinese and Korean catalogues use, one regional face each, into
# ${SPHAERA_FONTS_DIR}. The full collection is 19 MB; a cut face is a small
# part of that. Without the collection or pyftsubset the game still builds
# and those glyphs draw as boxes (the game logs it).
set(SPHAERA_FONTS_DIR "${CMAKE_BINARY_DIR}/fonts")
set(SPHAERA_CJK_COLLECTION "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    CACHE FILEPATH "Noto Sans CJK collection the CJK faces are cut from")
find_program(PYFTSUBSET pyftsubset)
find_package(Python3 COMPONENTS Interpreter)
file(MAKE_DIRECTORY ${SPHAERA_FONTS_DIR})

set(SPHAERA_CJK_FONTS "")
# A catalogue added later re-runs this file, so its face depends on it.
file(GLOB catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
if(PYFTSUBSET AND Python3_Interpreter_FOUND AND EXISTS "${SPHAERA_CJK_COLLECTION}")
  # The language switch names every language in itself ("日本語", "한국어"),
  # untranslated, in every language: each face holds those names too.
  set(language_names ${PROJECT_SOURCE_DIR}/platform/i18n/PlayerLanguage.cpp)
  # file, face number in the collection, the catalogues whose texts it draws
  foreach(face "jp;0;ja" "sc;2;zh_CN" "kr;1;ko")
    list(GET face 0 region)
    list(GET face 1 number)
    list(GET face 2 lang)
    set(font ${SPHAERA_FONTS_DIR}/NotoSansCJK${region}-Regular.otf)
    set(text ${CMAKE_BINARY_DIR}/fonts-text/${lang}.txt)
    set(po ${PROJECT_SOURCE_DIR}/po/${lang}.po)
    set(po_dep)
    if(EXISTS ${po})
      set(po_dep ${po})
    endif()
    add_custom_command(OUTPUT ${font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts-text
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/po/glyphs.py ${text} ${po} ${language_names}
      # No hinting: FreeType's own hinter does as well at interface sizes, and
      # the instructions would be a third of the file.
      COMMAND ${PYFTSUBSET} ${SPHAERA_CJK_COLLECTION} --font-number=${number} --text-file=${text}
              --no-hinting --desubroutinize --output-file=${font}
      DEPENDS ${PROJECT_SOURCE_DIR}/po/glyphs.py ${PROJECT_SOURCE_DIR}/po/pofile.py ${SPHAERA_CJK_COLLECTION} ${po_dep}
              ${language_names}
      COMMENT "CJK face ${region}: the glyphs of po/${lang}.po"
      VERBATIM)
    list(APPEND SPHAERA_CJK_FONTS ${font})
  endforeach()
  add_custom_target(sphaera_cjk_fonts ALL DEPENDS ${SPHAERA_CJK_FONTS})
else()
  message(WARNING "No pyftsubset or no ${SPHAERA_CJK_COLLECTION}: Japanese, Chinese and Korean texts will draw "
                  "as boxes (scripts/setup installs fonttools and fonts-noto-cjk)")
  add_custom_target(sphaera_cjk_fonts)
endif()

# Installed beside the assets, with the collection's licence (SIL Open Font
# License) as the licence asks; the .deb takes the same files.
if(NOT EMSCRIPTEN AND SPHAERA_CJK_FONTS)
  install(FILES ${SPHAERA_CJK_FONTS} DESTINATION share/sphaera/fonts)
  if(EXISTS /usr/share/doc/fonts-noto-cjk/copyright)
    install(FILES /usr/share/doc/fonts-noto-cjk/copyright DESTINATION share/sphaera/fonts
            RENAME NotoSansCJK-copyright.txt)
  endif()
endif()
