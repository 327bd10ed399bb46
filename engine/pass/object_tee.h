/*
 * Lets one walk over a grid feed two outputs. Each call is passed on unchanged, to the first sink
 * and then to the second, so both see the same objects in the same order. The question of which
 * nodes to take goes to the first sink alone.
 */
#pragma once

#include "engine/seams/object_sink.h"

namespace globetile {

// Hands every object to two sinks: a pair's writer and its preview.
class ObjectTee : public ObjectSink {
 public:
  ObjectTee(ObjectSink& first, ObjectSink& second) : first_(first), second_(second) {}

  void UseLines(const GridLines& lines) override {
    first_.UseLines(lines);
    second_.UseLines(lines);
  }
  void WriteCellObject(int west, int east, int north, std::int16_t value) override {
    first_.WriteCellObject(west, east, north, value);
    second_.WriteCellObject(west, east, north, value);
  }
  void WriteNodeObject(int column, int row, std::int16_t value) override {
    first_.WriteNodeObject(column, row, value);
    second_.WriteNodeObject(column, row, value);
  }
  void WritePolygonObject(const ShapeObject& polygon) override {
    first_.WritePolygonObject(polygon);
    second_.WritePolygonObject(polygon);
  }
  void WriteLineObject(const LineObject& line) override {
    first_.WriteLineObject(line);
    second_.WriteLineObject(line);
  }
  // The preview draws what the pair holds.
  bool TakesNode(std::int16_t value) const override { return first_.TakesNode(value); }

 private:
  // Held by reference and not owned: both sinks must outlive the tee.
  ObjectSink& first_;
  ObjectSink& second_;
};

}  // namespace globetile
