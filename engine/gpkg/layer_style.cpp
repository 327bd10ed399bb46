#include "engine/gpkg/layer_style.h"

namespace globetile {

namespace {

std::string Option(std::string_view name, std::string_view type, std::string_view value) {
  return "<Option name=\"" + std::string(name) + "\" type=\"" + std::string(type) + "\" value=\"" +
         std::string(value) + "\"/>";
}

// The colour from the column, in an XML attribute (quotes escaped).
std::string ColourExpression(std::string_view column) {
  const std::string field = "&quot;" + std::string(column) + "&quot;";
  return "if(" + field + " IS NULL, '0,0,0,0', color_rgb((" + field + " // 65536) % 256, (" +
         field + " // 256) % 256, " + field + " % 256))";
}

std::string DataDefinedFill(std::string_view column) {
  return "<data_defined_properties><Option type=\"Map\">" + Option("name", "QString", "") +
         "<Option name=\"properties\" type=\"Map\"><Option name=\"fillColor\" type=\"Map\">" +
         Option("active", "bool", "true") +
         Option("expression", "QString", ColourExpression(column)) + Option("type", "int", "3") +
         "</Option></Option>" + Option("type", "QString", "collection") +
         "</Option></data_defined_properties>";
}

std::string FillLayer(std::string_view column) {
  return "<layer class=\"SimpleFill\" enabled=\"1\" locked=\"0\" pass=\"0\"><Option type=\"Map\">" +
         Option("color", "QString", "128,128,128,255") + Option("joinstyle", "QString", "miter") +
         Option("outline_style", "QString", "no") + Option("style", "QString", "solid") +
         "</Option>" + DataDefinedFill(column) + "</layer>";
}

std::string MarkerLayer(std::string_view column) {
  return "<layer class=\"SimpleMarker\" enabled=\"1\" locked=\"0\" pass=\"0\"><Option "
         "type=\"Map\">" +
         Option("color", "QString", "128,128,128,255") + Option("name", "QString", "circle") +
         Option("outline_style", "QString", "no") + Option("size", "QString", "1") +
         Option("size_unit", "QString", "MM") + "</Option>" + DataDefinedFill(column) + "</layer>";
}

}  // namespace

std::string LayerStyleQml(bool points, std::string_view colourColumn) {
  const std::string symbolType = points ? "marker" : "fill";
  return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
         "<qgis version=\"3.22.0\" styleCategories=\"Symbology\">\n"
         "<renderer-v2 type=\"singleSymbol\" symbollevels=\"0\" enableorderby=\"0\" "
         "forceraster=\"0\"><symbols><symbol type=\"" +
         symbolType + "\" name=\"0\" alpha=\"1\" clip_to_extent=\"1\" force_rhr=\"0\">" +
         (points ? MarkerLayer(colourColumn) : FillLayer(colourColumn)) +
         "</symbol></symbols></renderer-v2>\n<layerGeometryType>" + (points ? "0" : "2") +
         "</layerGeometryType>\n</qgis>\n";
}

}  // namespace globetile
