#include "engine/preview/auxiliary_file.h"

namespace globetile {

std::string AuxiliaryFileText() {
  // The coordinate system lists latitude first, while a picture's columns run along longitude; the
  // mapping "2,1" tells readers to swap the two.
  return "<PAMDataset>\n"
         "  <SRS dataAxisToSRSAxisMapping=\"2,1\">GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\","
         "SPHEROID[\"WGS 84\",6378137,298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],"
         "AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]],"
         "UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
         "AXIS[\"Latitude\",NORTH],AXIS[\"Longitude\",EAST],AUTHORITY[\"EPSG\",\"4326\"]]</SRS>\n"
         "</PAMDataset>\n";
}

std::string AuxiliaryFilePath(const std::string& picturePath) { return picturePath + ".aux.xml"; }

}  // namespace globetile
