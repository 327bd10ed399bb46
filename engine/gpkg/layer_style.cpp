/*
 * Builds a QGIS style as one XML string. LayerStyleQml wraps a single symbol in a renderer,
 * SymbolLayer picks the marker, line or fill layer for the geometry, and that layer sets fixed
 * options which DataDefined then overrides with expressions over the object's columns. Text is
 * joined in as given, so column names must hold no quotes or characters special to XML.
 */
#include "engine/gpkg/layer_style.h"

#include <initializer_list>
#include <utility>

namespace globetile {

namespace {

// Escapes nothing: a double quote inside `value` must come as &quot;, as Field writes it, or it
// would end the attribute. Single quotes, as in '0,0,0,0', may stand.
std::string Option(std::string_view name, std::string_view type, std::string_view value) {
  return "<Option name=\"" + std::string(name) + "\" type=\"" + std::string(type) + "\" value=\"" +
         std::string(value) + "\"/>";
}

// A column's name in an expression, in an XML attribute (quotes escaped).
std::string Field(std::string_view column) { return "&quot;" + std::string(column) + "&quot;"; }

// Unpacks the colour with integer division (//) and remainder. For 16744448, // 65536 gives 255,
// // 256 gives 65408 and % 256 of that 128, and the last remainder is 0: color_rgb(255, 128, 0).
// NULL is tested first and gives a colour of alpha 0, so the object is not seen.
std::string ColourExpression(std::string_view column) {
  const std::string field = Field(column);
  return "if(" + field + " IS NULL, '0,0,0,0', color_rgb((" + field + " // 65536) % 256, (" +
         field + " // 256) % 256, " + field + " % 256))";
}

// Properties of a symbol layer that each object's columns give: the name
// QGIS knows each by and its expression.
std::string DataDefined(
    std::initializer_list<std::pair<std::string_view, std::string>> properties) {
  // Each property becomes a map under its own name, switched on and with its expression; these
  // maps then sit together inside the one named "properties".
  std::string options;
  for (const auto& [name, expression] : properties) {
    options += "<Option name=\"" + std::string(name) + "\" type=\"Map\">" +
               Option("active", "bool", "true") + Option("expression", "QString", expression) +
               Option("type", "int", "3") + "</Option>";
  }
  return "<data_defined_properties><Option type=\"Map\">" + Option("name", "QString", "") +
         "<Option name=\"properties\" type=\"Map\">" + options + "</Option>" +
         Option("type", "QString", "collection") + "</Option></data_defined_properties>";
}

// The grey is only the static colour: the data-defined fillColor takes its place for each object.
std::string FillLayer(std::string_view column) {
  return "<layer class=\"SimpleFill\" enabled=\"1\" locked=\"0\" pass=\"0\"><Option type=\"Map\">" +
         Option("color", "QString", "128,128,128,255") + Option("joinstyle", "QString", "miter") +
         Option("outline_style", "QString", "no") + Option("style", "QString", "solid") +
         "</Option>" + DataDefined({{"fillColor", ColourExpression(column)}}) + "</layer>";
}

// The size is in millimetres, not map units, so a point stays as large on the screen at any zoom.
std::string MarkerLayer(std::string_view column) {
  return "<layer class=\"SimpleMarker\" enabled=\"1\" locked=\"0\" pass=\"0\"><Option "
         "type=\"Map\">" +
         Option("color", "QString", "128,128,128,255") + Option("name", "QString", "circle") +
         Option("outline_style", "QString", "no") + Option("size", "QString", "1") +
         Option("size_unit", "QString", "MM") + "</Option>" +
         DataDefined({{"fillColor", ColourExpression(column)}}) + "</layer>";
}

// Without `wider` only the colour is data-defined, and the static width of 1 pixel holds for every
// line.
std::string LineLayer(std::string_view column, const WiderLines* wider) {
  const std::string colour = ColourExpression(column);
  const std::string options =
      "<layer class=\"SimpleLine\" enabled=\"1\" locked=\"0\" "
      "pass=\"0\"><Option type=\"Map\">" +
      Option("capstyle", "QString", "square") + Option("joinstyle", "QString", "round") +
      Option("line_color", "QString", "0,0,0,255") + Option("line_style", "QString", "solid") +
      Option("line_width", "QString", "1") + Option("line_width_unit", "QString", "Pixel") +
      "</Option>";
  if (!wider) return options + DataDefined({{"outlineColor", colour}}) + "</layer>";
  // For a column named big and a width of 3 this reads if("big" = 1, 3, 1): a row with 1 there is
  // drawn 3 pixels wide, and one with another value or NULL 1 pixel, the unit being
  // line_width_unit's.
  const std::string width =
      "if(" + Field(wider->column) + " = 1, " + std::to_string(wider->width) + ", 1)";
  return options + DataDefined({{"outlineColor", colour}, {"outlineWidth", width}}) + "</layer>";
}

// Both strings are literals, so the pointers stay valid however long a Symbol is kept.
struct Symbol {
  const char* type;
  const char* geometryType;  // QGIS's number of the layer's geometry
};

// Polygons leave the switch for the return below it, so every path returns a value, and with no
// default a compiler can still warn of an enumerator that has no case.
Symbol SymbolOf(StyledGeometry geometry) {
  switch (geometry) {
    case StyledGeometry::kPoints:
      return {"marker", "0"};
    case StyledGeometry::kLines:
      return {"line", "1"};
    case StyledGeometry::kPolygons:
      break;
  }
  return {"fill", "2"};
}

// Has to choose as SymbolOf does, since a "marker" symbol takes marker layers, a "line" symbol
// line layers and a "fill" symbol fill layers here. `wider` counts for lines alone.
std::string SymbolLayer(StyledGeometry geometry, std::string_view column, const WiderLines* wider) {
  switch (geometry) {
    case StyledGeometry::kPoints:
      return MarkerLayer(column);
    case StyledGeometry::kLines:
      return LineLayer(column, wider);
    case StyledGeometry::kPolygons:
      break;
  }
  return FillLayer(column);
}

}  // namespace

std::string LayerStyleQml(StyledGeometry geometry, std::string_view colourColumn,
                          const WiderLines* wider) {
  // The symbol's type and the layer's geometry number come from one place so that they agree:
  // lines give type "line" around a SimpleLine layer, and layerGeometryType 1.
  const Symbol symbol = SymbolOf(geometry);
  return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
         "<qgis version=\"3.22.0\" styleCategories=\"Symbology\">\n"
         "<renderer-v2 type=\"singleSymbol\" symbollevels=\"0\" enableorderby=\"0\" "
         "forceraster=\"0\"><symbols><symbol type=\"" +
         std::string(symbol.type) +
         "\" name=\"0\" alpha=\"1\" clip_to_extent=\"1\" force_rhr=\"0\">" +
         SymbolLayer(geometry, colourColumn, wider) +
         "</symbol></symbols></renderer-v2>\n<layerGeometryType>" + symbol.geometryType +
         "</layerGeometryType>\n</qgis>\n";
}

}  // namespace globetile
