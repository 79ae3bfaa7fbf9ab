// The audio clip asset of the audio stand-in: a named sound of a known length whose data can be
// released and loaded again; nothing is decoded or played out loud.
#pragma once

#include "engine/resources.h"

#include <string>

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip(std::string name, double lengthSeconds)
        : Asset(std::move(name)), m_length(lengthSeconds < 0 ? 0 : lengthSeconds) {}

    double length() const { return m_length; }

    // Released clips keep their object and length; playing one loads its data again.
    bool isReleased() const { return m_released; }
    int releaseCount() const { return m_releaseCount; }
    void unloadData() override {
        if (m_released) return;
        m_released = true;
        ++m_releaseCount;
    }
    void loadAudioData() { m_released = false; }

protected:
    void onDestroy() override { m_released = true; }

private:
    double m_length;
    bool m_released = false;
    int m_releaseCount = 0;
};

}  // namespace engine
