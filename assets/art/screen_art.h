// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two opaque screen pictures: the title (418 x 418) and the pause sign (200 x 60).

#include <QImage>

namespace gv::art {

QImage TitlePicture();
QImage PausePicture();

/// A keyed 22 x 22 sprite scaled up by a whole factor with nearest-neighbour sampling.
QImage Enlarged(const QImage& sprite, int factor);

}  // namespace gv::art
