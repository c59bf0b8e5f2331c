#include "render/DrawList.h"

namespace render {

namespace {

// More than the busiest screen draws: its bubbles alone take some 800 vertices.
constexpr std::size_t kReservedCommands = 1024;
constexpr std::size_t kReservedVertices = 8192;
constexpr std::size_t kReservedTeas = 4;

}  // namespace

DrawList::DrawList() {
    commands_.reserve(kReservedCommands);
    vertices_.reserve(kReservedVertices);
    indices_.reserve(3 * kReservedVertices);
    teas_.reserve(kReservedTeas);
}

void DrawList::Clear(const View& view) {
    view_ = view;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    teas_.clear();
}

std::uint32_t DrawList::AddTea(const TeaShape& shape) {
    teas_.push_back(shape);
    return static_cast<std::uint32_t>(teas_.size() - 1);
}

int DrawList::AddVertex(platform::Vector2 at, Colour colour) {
    Triangles& run = Run();
    vertices_.push_back({at, colour, {}});
    ++run.vertexCount;
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawList::AddTriangle(int a, int b, int c) {
    Triangles& run = Run();
    indices_.insert(indices_.end(), {a, b, c});
    run.indexCount += 3;
}

// The run of triangles the next ones join: the last command when it is one, a new one otherwise.
Triangles& DrawList::Run() {
    if (!commands_.empty())
        if (auto* last = std::get_if<Triangles>(&commands_.back())) return *last;
    Triangles& run = std::get<Triangles>(commands_.emplace_back(Triangles{}));
    run.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    run.firstIndex = static_cast<std::uint32_t>(indices_.size());
    return run;
}

}  // namespace render
