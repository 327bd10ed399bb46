#!/usr/bin/python3
"""Renders a GeoPackage's tables (comma-separated, the first at the bottom)
headless in QGIS, with the styles QGIS finds in the file, over the area and at the size of a picture beside it (its world
file), and prints the share of pixels of the same colour in both, whether
every colour QGIS drew is one of the picture's, and the share of the
pixels the picture draws (those not wholly transparent) that QGIS drew
alike, which says more of lines, where most pixels are blank in both."""
import os
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from qgis.core import (QgsApplication, QgsMapRendererCustomPainterJob, QgsMapSettings,
                       QgsRectangle, QgsVectorLayer)
from qgis.PyQt.QtCore import QSize
from qgis.PyQt.QtGui import QColor, QImage, QPainter


def main(path, tables, picture_path):
    application = QgsApplication([], False)
    application.initQgis()
    layers = [QgsVectorLayer(f"{path}|layername={table}", table, "ogr")
              for table in tables.split(",")]
    if not all(layer.isValid() for layer in layers):
        print("a layer is not valid")
        return 1
    picture = QImage(picture_path)
    with open(os.path.splitext(picture_path)[0] + ".pgw", encoding="ascii") as world:
        step_x, _, _, step_y, centre_x, centre_y = (float(line) for line in world)
    west = centre_x - step_x / 2
    north = centre_y - step_y / 2
    settings = QgsMapSettings()
    settings.setLayers(list(reversed(layers)))  # QGIS draws the first on top
    settings.setOutputSize(QSize(picture.width(), picture.height()))
    settings.setExtent(QgsRectangle(west, north + step_y * picture.height(),
                                    west + step_x * picture.width(), north))
    settings.setBackgroundColor(QColor(0, 0, 0, 0))
    settings.setFlag(QgsMapSettings.Antialiasing, False)
    image = QImage(settings.outputSize(), QImage.Format_ARGB32)
    image.fill(0)
    painter = QPainter(image)
    job = QgsMapRendererCustomPainterJob(settings, painter)
    job.start()
    job.waitForFinished()
    painter.end()
    same = 0
    painted = 0
    painted_alike = 0
    drawn = set()
    pictured = set()
    for y in range(picture.height()):
        for x in range(picture.width()):
            ours = image.pixelColor(x, y).rgba()
            theirs = picture.pixelColor(x, y)
            drawn.add(ours)
            pictured.add(theirs.rgba())
            same += ours == theirs.rgba()
            if theirs.alpha() != 0:
                painted += 1
                painted_alike += ours == theirs.rgba()
    share = same / (picture.width() * picture.height())
    alike = painted_alike / painted if painted else 1.0
    print(f"{share:.4f} {len(drawn)} colours drawn, "
          f"{'all' if drawn <= pictured else 'not all'} of them the picture's; "
          f"{alike:.4f} of its painted pixels alike")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
