#include "Engine/Rendering/MeshRenderer.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Rendering/RenderContext.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

INKGUARD_REGISTER_COMPONENT(Engine::MeshRenderer);

namespace Engine {

namespace {
// Silhouette edges are found on positions snapped to 1/8 pixel, so that the separate vertices a
// mesh keeps per face still meet.
constexpr float kSnap = 8.0f;

struct EdgeCount {
    std::uint64_t a, b; // snapped ends, a < b
    int direction;
};

struct Link {
    std::uint64_t from, to;
    bool used;
};

struct Scratch {
    std::vector<Vector2> pixels;
    std::vector<int> indices;
    std::vector<EdgeCount> edges;
    std::vector<Link> links;
    std::vector<Vector2> chain;
};

Scratch& S() {
    static Scratch* scratch = new Scratch;
    return *scratch;
}

std::uint64_t Snap(Vector2 p) {
    auto x = static_cast<std::int32_t>(std::lround(p.x * kSnap));
    auto y = static_cast<std::int32_t>(std::lround(p.y * kSnap));
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

Vector2 Unsnap(std::uint64_t key) {
    auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32));
    auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
    return {static_cast<float>(x) / kSnap, static_cast<float>(y) / kSnap};
}

// The outline of the union of the drawn triangles. Every triangle is turned to wind the same way
// and its edges counted with their direction: an edge two neighbours share cancels, and a face
// drawn twice (a box's front and back seen straight on) doubles its edges without cancelling them.
// What is left is the outline plus edges where triangles overlap without sharing one, which the
// fill covers afterwards.
void SilhouetteEdges(Scratch& s) {
    s.edges.clear();
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        Vector2 a = s.pixels[static_cast<size_t>(s.indices[i])];
        Vector2 b = s.pixels[static_cast<size_t>(s.indices[i + 1])];
        Vector2 c = s.pixels[static_cast<size_t>(s.indices[i + 2])];
        float area = Vector2::Cross(b - a, c - a);
        if (std::fabs(area) < 1e-3f) continue;
        std::uint64_t k[3] = {Snap(a), Snap(b), Snap(c)};
        if (area < 0.0f) std::swap(k[1], k[2]);
        for (int e = 0; e < 3; ++e) {
            std::uint64_t from = k[e], to = k[(e + 1) % 3];
            if (from == to) continue;
            // Undirected key, direction in the sign.
            s.edges.push_back({std::min(from, to), std::max(from, to), from < to ? 1 : -1});
        }
    }
    std::sort(s.edges.begin(), s.edges.end(),
              [](const EdgeCount& x, const EdgeCount& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    size_t out = 0;
    for (size_t i = 0; i < s.edges.size();) {
        int net = 0;
        size_t j = i;
        for (; j < s.edges.size() && s.edges[j].a == s.edges[i].a && s.edges[j].b == s.edges[i].b; ++j)
            net += s.edges[j].direction;
        if (net != 0) s.edges[out++] = s.edges[i];
        i = j;
    }
    s.edges.resize(out);
}

// Joins the outline edges end to start into loops (or open chains where they do not close) and
// strokes each `half` * 2 wide: a few long contours instead of one per edge.
void StrokeOutline(Scratch& s, Rendering::Path& path, float half) {
    path.Clear();
    // Directed by the sign the counting left: the outline runs the same way round everywhere.
    s.links.clear();
    for (const EdgeCount& e : s.edges)
        s.links.push_back(e.direction > 0 ? Link{e.a, e.b, false} : Link{e.b, e.a, false});
    std::sort(s.links.begin(), s.links.end(), [](const Link& x, const Link& y) { return x.from < y.from; });
    auto next = [&](std::uint64_t from) -> Link* {
        auto it = std::lower_bound(s.links.begin(), s.links.end(), from,
                                   [](const Link& l, std::uint64_t key) { return l.from < key; });
        for (; it != s.links.end() && it->from == from; ++it)
            if (!it->used) return &*it;
        return nullptr;
    };
    for (Link& first : s.links) {
        if (first.used) continue;
        first.used = true;
        s.chain.clear();
        s.chain.push_back(Unsnap(first.from));
        std::uint64_t at = first.to;
        while (at != first.from) {
            s.chain.push_back(Unsnap(at));
            Link* link = next(at);
            if (!link) break;
            link->used = true;
            at = link->to;
        }
        bool closed = at == first.from;
        path.AddPolyline(s.chain, half * 2.0f, Rendering::Path::Join::Round, Rendering::Path::Cap::Round,
                         closed);
    }
}
// A hash of the projected triangles and the width, word by word (every field is 32 bits wide).
std::uint64_t Fingerprint(const Scratch& s, float width) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t words) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < words; ++i) {
            std::uint32_t w;
            std::memcpy(&w, bytes + i * sizeof w, sizeof w);
            h = (h ^ w) * 1099511628211ull;
        }
    };
    static_assert(sizeof(Vector2) == 2 * sizeof(std::uint32_t) && sizeof(int) == sizeof(std::uint32_t));
    mix(&width, 1);
    mix(s.pixels.data(), s.pixels.size() * 2);
    mix(s.indices.data(), s.indices.size());
    return h;
}
} // namespace

void MeshRenderer::Draw(RenderContext& context) {
    auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    if (!mesh || mesh->Triangles().empty()) return;

    // Stage: project the vertices; triangles reaching behind the camera are left out.
    Scratch& s = S();
    Matrix4x4 toClip = context.WorldToClip() * GetTransform()->LocalToWorldMatrix();
    const auto& vertices = mesh->Vertices();
    s.pixels.resize(vertices.size());
    constexpr float kBehind = -1e30f;
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!RenderContext::ProjectPoint(toClip, vertices[i], s.pixels[i])) s.pixels[i] = {kBehind, kBehind};
    s.indices.clear();
    const auto& tris = mesh->Triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        bool behind = false;
        for (size_t k = 0; k < 3; ++k)
            behind = behind || s.pixels[static_cast<size_t>(tris[i + k])].x == kBehind;
        if (!behind)
            s.indices.insert(s.indices.end(), tris.begin() + static_cast<std::ptrdiff_t>(i),
                             tris.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    if (s.indices.empty()) return;

    // Stage: the look, from the fields unless the material says otherwise.
    const Engine::Material* m = SharedMaterial().get();
    const Color tint = EffectiveTint();
    float outlineWidth = m ? m->GetFloat("_OutlineWidth", _outlineWidth) : _outlineWidth;
    Color outlineColor = m ? m->GetColor("_OutlineColor", _outlineColor) : _outlineColor;
    float shadowOffset = m ? m->GetFloat("_ShadowOffset", _shadowOffset) : _shadowOffset;
    Color shadowColor = m ? m->GetColor("_ShadowColor", _shadowColor) : _shadowColor;
    Rendering::Rasterizer& raster = context.Raster();

    // Stage: shadow, outline, fill.
    if (shadowOffset != 0.0f && shadowColor.a > 0.0f)
        raster.FillTriangles(s.pixels, s.indices, shadowColor.WithAlpha(shadowColor.a * Tint().a),
                             Rendering::Affine2D::Translation({0.0f, shadowOffset}));
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // A line at rest looks the same every frame: keep its outline until what is drawn moves.
        std::uint64_t key = Fingerprint(s, outlineWidth);
        if (key != _outlineKey || _outline.IsEmpty()) {
            SilhouetteEdges(s);
            StrokeOutline(s, _outline, outlineWidth);
            _outlineKey = key;
        }
        raster.FillPath(_outline, outlineColor * Tint());
    }
    if (_useVertexColors && mesh->Colors().size() == vertices.size())
        raster.FillTriangles(s.pixels, s.indices, mesh->Colors(), tint);
    else
        raster.FillTriangles(s.pixels, s.indices, tint);
}

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("useVertexColors", _useVertexColors);
    v.Field("outlineWidth", _outlineWidth);
    v.Field("outlineColor", _outlineColor);
    v.Field("shadowOffset", _shadowOffset);
    v.Field("shadowColor", _shadowColor);
}

} // namespace Engine
