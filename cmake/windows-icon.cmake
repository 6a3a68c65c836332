# Writes a resource script holding the program icon MAINICON, made from the 32 x 32 BMP
# (cmake -DBMP=... -DOUTPUT=... -P windows-icon.cmake). An icon image is the BMP's own DIB with
# its height doubled and an AND mask after the pixels; the mask is all zero, as the icon is
# opaque. The bytes go into the script as raw data, so no .ico file is needed.
file(READ ${BMP} bmp HEX)

# Little-endian unsigned integer of COUNT bytes at byte OFFSET.
function(read_le offset count out)
  set(value 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${bmp}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_le(10 4 pixel_offset)
read_le(14 4 header_size)
read_le(18 4 width)
read_le(22 4 height)
read_le(28 2 bits)
if(NOT header_size EQUAL 40 OR NOT width EQUAL 32 OR NOT height EQUAL 32)
  message(FATAL_ERROR "${BMP}: a 32 x 32 bitmap with a 40-byte header is expected")
endif()

# The pixels must follow the palette directly, as they do in the icon image.
set(palette_size 0)
if(bits LESS_EQUAL 8)
  math(EXPR palette_size "4 << ${bits}")
endif()
math(EXPR expected_offset "14 + 40 + ${palette_size}")
if(NOT pixel_offset EQUAL expected_offset)
  message(FATAL_ERROR "${BMP}: pixels are not right after the palette")
endif()

# The DIB from its header on, with the height (bytes 8 to 11) doubled.
math(EXPR dib_hex_start "14 * 2")
string(SUBSTRING "${bmp}" ${dib_hex_start} 16 dib_head)
string(SUBSTRING "${bmp}" 52 -1 dib_rest)
set(dib "${dib_head}40000000${dib_rest}")
# The AND mask: 32 rows of 32 bits, each row 4 bytes.
string(REPEAT "00" 128 mask)
string(APPEND dib "${mask}")
string(LENGTH "${dib}" dib_hex_length)
math(EXPR dib_size "${dib_hex_length} / 2")

# Raw data in the script is a list of 16-bit little-endian words.
set(words "")
math(EXPR last_word "${dib_size} / 2 - 1")
foreach(w RANGE 0 ${last_word})
  math(EXPR at "${w} * 4")
  string(SUBSTRING "${dib}" ${at} 2 low)
  math(EXPR at "${at} + 2")
  string(SUBSTRING "${dib}" ${at} 2 high)
  string(APPEND words "0x${high}${low}")
  if(NOT w EQUAL last_word)
    string(APPEND words ",")
  endif()
  math(EXPR column "${w} % 12")
  if(column EQUAL 11)
    string(APPEND words "\n")
  endif()
endforeach()

math(EXPR colours "1 << ${bits}")
if(colours GREATER 255)
  set(colours 0)
endif()
file(WRITE ${OUTPUT} "// Made from ${BMP} by windows-icon.cmake.
1 3
BEGIN
${words}
END

// The group: one 32 x 32 image of ${bits} bits, ${dib_size} bytes, image 1.
MAINICON 14
BEGIN
  0, 1, 1, 0x2020, ${colours}, 1, ${bits}, ${dib_size}, 0, 1
END
")
