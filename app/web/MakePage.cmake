# Writes the rest of the site beside morph-runner.js, .wasm and .data in SITE:
# index.html from PAGE with the sizes of the files it downloads (its loading
# bar shows real progress), the web app manifest, the icons rendered from
# icon.svg (the game's body character), and the service worker with the list
# of the site's files and a build name taken from their content.
get_filename_component(web ${PAGE} DIRECTORY)
file(SIZE ${SITE}/morph-runner.wasm wasm)
file(SIZE ${SITE}/morph-runner.data data)
set(MR_WEB_SIZES "{\"morph-runner.wasm\": ${wasm}, \"morph-runner.data\": ${data}}")
configure_file(${PAGE} ${SITE}/index.html @ONLY)
configure_file(${web}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)

find_program(MR_RSVG_CONVERT rsvg-convert)
if(NOT MR_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian's librsvg2-bin, tools/setup.sh web) draws the icons")
endif()
# name, size in pixels, the tile's corner radius (0: the system rounds it)
set(icons icon-192.png 192 96  icon-512.png 512 96  icon-maskable-512.png 512 0  apple-touch-icon.png 180 0
          favicon-32.png 32 96)
file(READ ${web}/icon.svg svg)
foreach(radius 0 96)
  string(REPLACE "@MR_ICON_RADIUS@" ${radius} drawn "${svg}")
  file(WRITE ${SITE}/../icon-${radius}.svg "${drawn}")
endforeach()
set(files index.html manifest.webmanifest morph-runner.js morph-runner.wasm morph-runner.data)
list(LENGTH icons count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET icons ${i} name)
  list(GET icons ${j} size)
  list(GET icons ${k} radius)
  execute_process(COMMAND ${MR_RSVG_CONVERT} -w ${size} -h ${size} -o ${SITE}/${name} ${SITE}/../icon-${radius}.svg
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${name}")
  endif()
  list(APPEND files ${name})
endforeach()

# The build's name: its files' content, so any change makes a new cache.
set(all "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND all "${f} ${sum}\n")
endforeach()
string(SHA256 sum "${all}")
string(SUBSTRING ${sum} 0 16 MR_WEB_BUILD)
list(JOIN files "\", \"" joined)
set(MR_WEB_FILES "[\"${joined}\"]")
configure_file(${web}/service-worker.js ${SITE}/service-worker.js @ONLY)
