#pragma once

#include <string>

namespace globetile {

// The auxiliary file GDAL keeps beside a picture (".png.aux.xml"), naming
// its coordinate system, WGS 84 geographic (EPSG:4326), as GDAL writes it:
// with the world file, which places the picture, GIS programs know where it
// lies and in what.
std::string AuxiliaryFileText();

// Its path beside the picture at `picturePath`.
std::string AuxiliaryFilePath(const std::string& picturePath);

}  // namespace globetile
