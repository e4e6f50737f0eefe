# cmake -DINPUT=file -DOUTPUT=file.inc -P embed_bytes.cmake: writes the input's bytes as the
# elements of a C array ("0xca, 0xfe, ..."), for a file that the launcher carries inside it.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " elements "${hex}")
file(WRITE ${OUTPUT}.new "${elements}\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
