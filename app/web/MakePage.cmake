# Writes SITE/index.html from PAGE with the sizes of the files it downloads
# (its loading bar shows real progress).
file(SIZE ${SITE}/morph-runner.wasm wasm)
file(SIZE ${SITE}/morph-runner.data data)
set(MR_WEB_SIZES "{\"morph-runner.wasm\": ${wasm}, \"morph-runner.data\": ${data}}")
configure_file(${PAGE} ${SITE}/index.html @ONLY)
