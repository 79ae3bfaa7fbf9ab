/*
 * Keeps a material's parameters in three tables keyed by name and answers a lookup of an absent
 * name with a default. A texture shares its slot with an offset and a scale, and whichever of the
 * three is set first creates the slot. Overloads taking a property id turn it into a name through
 * Shader, so an id and its name reach the same entry. Integers are stored as floats and colours as
 * vectors, so they share those tables.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace engine {

namespace {

// The maps compare with std::less<>, so the view is looked up as it is and a std::string is built
// only when a new entry is inserted.
template <typename Map, typename V>
void put(Map& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

std::shared_ptr<Material> Material::copy(const Material& source) {
    auto m = std::make_shared<Material>(source.m_shader);
    m->setName(source.name());
    // Copied raw, not through renderQueue(): a source at -1 gives a copy that still follows its
    // shader's queue.
    m->m_renderQueue = source.m_renderQueue;
    m->m_textures = source.m_textures;
    m->m_floats = source.m_floats;
    m->m_vectors = source.m_vectors;
    return m;
}

int Material::renderQueue() const {
    // Any negative value defers to the shader; 0 is a queue of its own and is returned.
    if (m_renderQueue >= 0) return m_renderQueue;
    return m_shader ? m_shader->renderQueue() : kRenderQueueGeometry;
}

void Material::setMainTexture(std::shared_ptr<Texture> texture) {
    setTexture(kMainTex, std::move(texture));
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    if (it == m_textures.end() || !it->second.texture) return nullptr;
    if (it->second.texture->isDestroyed()) return nullptr;
    return it->second.texture;
}

std::shared_ptr<Texture> Material::getTexture(int propertyId) const {
    return getTexture(Shader::propertyName(propertyId));
}

// Null empties the slot but does not erase it: offset and scale survive a change of texture, and
// hasProperty stays true.
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureSlot{}).first;
    it->second.texture = std::move(texture);
}

void Material::setTexture(int propertyId, std::shared_ptr<Texture> texture) {
    setTexture(Shader::propertyName(propertyId), std::move(texture));
}

Vec2 Material::getTextureOffset(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2{0, 0} : it->second.offset;
}

// May be called before the texture is set: the new slot then holds a null texture and scale (1,
// 1).
void Material::setTextureOffset(std::string_view name, Vec2 offset) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureSlot{}).first;
    it->second.offset = offset;
}

Vec2 Material::getTextureScale(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2{1, 1} : it->second.scale;
}

void Material::setTextureScale(std::string_view name, Vec2 scale) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureSlot{}).first;
    it->second.scale = scale;
}

float Material::getFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

float Material::getFloat(int propertyId) const {
    return getFloat(Shader::propertyName(propertyId));
}

void Material::setFloat(std::string_view name, float value) {
    put(m_floats, name, value);
}

void Material::setFloat(int propertyId, float value) {
    setFloat(Shader::propertyName(propertyId), value);
}

int Material::getInt(std::string_view name) const {
    // The cast cuts towards zero: a stored 2.7 reads 2 and -2.7 reads -2.
    return static_cast<int>(getFloat(name));
}

void Material::setInt(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216; 16777217 would read back as 16777216.
    setFloat(name, static_cast<float>(value));
}

Vec4 Material::getVector(std::string_view name) const {
    auto it = m_vectors.find(name);
    return it == m_vectors.end() ? Vec4{} : it->second;
}

Vec4 Material::getVector(int propertyId) const {
    return getVector(Shader::propertyName(propertyId));
}

void Material::setVector(std::string_view name, Vec4 value) {
    put(m_vectors, name, value);
}

void Material::setVector(int propertyId, Vec4 value) {
    setVector(Shader::propertyName(propertyId), value);
}

Color Material::getColor(std::string_view name) const {
    Vec4 v = getVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::setColor(std::string_view name, Color value) {
    setVector(name, {value.r, value.g, value.b, value.a});
}

bool Material::hasProperty(std::string_view name) const {
    return m_textures.find(name) != m_textures.end() || hasFloat(name) || hasVector(name);
}

bool Material::hasFloat(std::string_view name) const {
    return m_floats.find(name) != m_floats.end();
}

bool Material::hasVector(std::string_view name) const {
    return m_vectors.find(name) != m_vectors.end();
}

Vec4 Material::effectiveVector(std::string_view name) const {
    // Presence decides, not the value: a vector set to zeros on the material still hides the
    // global one.
    return hasVector(name) ? getVector(name) : Shader::getGlobalVector(name);
}

// Names come in the map's sorted order; slots that hold only an offset or scale are left out.
std::vector<std::string> Material::textureNames() const {
    std::vector<std::string> out;
    for (const auto& [name, slot] : m_textures)
        if (slot.texture) out.push_back(name);
    return out;
}

}  // namespace engine
