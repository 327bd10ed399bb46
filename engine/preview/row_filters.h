#pragma once

#include <cstddef>
#include <span>

namespace globetile {

// Filters the rows of a PNG picture in place, each `rowBytes` long with its
// filter's byte first, its pixels `bytesPerPixel` bytes each: row by row the
// filter of None, Sub, Up and Paeth whose bytes, taken as signed, sum the
// least, as libpng chooses. Smooth colours become small differences that
// deflate takes in far fewer bytes. The first row refers to no row above
// it (a picture's parts are filtered apart), so it takes None or Sub.
void FilterRows(std::span<unsigned char> rows, std::size_t rowBytes, std::size_t bytesPerPixel);

}  // namespace globetile
