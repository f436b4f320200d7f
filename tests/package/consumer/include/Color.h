#pragma once
// The consumer's own colours.
struct ConsumerColor { static constexpr int Mark = 7124; };
