// The tutorial guide reaches the features it reads, and the features reach the guide, through
// slots the executable fills here: the guide links none of the features above it.
#pragma once

namespace client {

void installGuideSlots();

}  // namespace client
