/*
 * Draws a scene's quads into the GL framebuffer. Each frame drawScene() has the builder fill the
 * draw list, planDraws() turns its batches into calls that name GL textures, and draw() issues
 * them. One vertex buffer holds the list's own quads first and the pieces cut for tiled pictures
 * after them, so planning must be done before the buffer is sized and filled. Planning may also
 * upload a picture that has no GPU copy yet. The index buffer is kept between frames and refilled
 * only when a call needs more quads than it covers.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/font_library.h"
#include "engine/render/gl/gl_textures.h"

namespace engine {
namespace {

// Design points from 0 to the canvas size become -1 to 1, with y upwards: on a canvas 480 wide, x
// 120 lands at 120 / 480 * 2 - 1 = -0.5.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_canvas;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position / u_canvas * 2.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// The product keeps straight alpha: colour is not multiplied by alpha here, since the blend
// function in draw() does it.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Returns 0 after logging, with the failed shader already deleted, so the caller has nothing to
// free for it.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log("renderer: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        info);
    glDeleteShader(shader);
    return 0;
}

// Takes over both shaders, whether linking succeeds or not; the caller must not use or delete them
// afterwards.
GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached is only marked here: GL frees it once the program goes, so deleting
    // before the status check does no harm.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char info[512] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    log("renderer: the shader program does not link: %s", info);
    glDeleteProgram(program);
    return 0;
}

// While a buffer is bound, GL reads the pointer argument of an attribute as a byte offset into
// that buffer.
const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(int framebufferWidth, int framebufferHeight) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer);
    // A failed init() may leave some GL objects made; destroying the renderer on return frees
    // them.
    if (!renderer->init(framebufferWidth, framebufferHeight)) return nullptr;
    return renderer;
}

bool GlRenderer::init(int width, int height) {
    // Comes first because it fails while another renderer is alive, before any shader is built.
    textures_.reset(GlTextures::create());
    if (!textures_) return false;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        // One of the two may have compiled; deleting 0 is ignored by GL.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program_ = link(vertex, fragment);
    if (!program_) return false;
    positionAttribute_ = glGetAttribLocation(program_, "a_position");
    texCoordAttribute_ = glGetAttribLocation(program_, "a_texCoord");
    colorAttribute_ = glGetAttribLocation(program_, "a_color");
    canvasUniform_ = glGetUniformLocation(program_, "u_canvas");
    glUseProgram(program_);
    // The sampler reads texture unit 0, the unit drawScene() makes active. A uniform is set on the
    // program in use, hence glUseProgram() before it.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    setFramebufferSize(width, height);
    FontLibrary::installLabelMetrics();
    return true;
}

GlRenderer::~GlRenderer() {
    // An id is still 0 when init() stopped before making that object. The GL textures go after
    // this body, with textures_, so the context must stay current until then.
    if (program_) glDeleteProgram(program_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GlRenderer::setFramebufferSize(int width, int height) {
    // At least one pixel a side, so a window shrunk to nothing still leaves a valid viewport and a
    // non-empty buffer in readPixels().
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

std::size_t GlRenderer::uploadedTextures() const {
    return textures_->count();
}

void GlRenderer::limitTextureSide(int side) {
    textures_->limitTextureSide(side);
}

// Dropped textures go first, so their memory is free before more is asked for. The result is false
// while decoded pictures still wait for time.
bool GlRenderer::uploadTextures(double budgetSeconds) {
    textures_->deleteDropped();
    return textures_->uploadDecoded(budgetSeconds);
}

void GlRenderer::drawScene(const Scene* scene) {
    textures_->deleteDropped();
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Cleared before the null check, so a frame without a scene reports no draw calls rather than
    // those of the frame before.
    list_.clear();
    if (!scene) return;
    builder_.build(*scene, list_);
    planDraws();
    if (draws_.empty()) return;

    Size canvas = Director::shared().winSize();
    glUseProgram(program_);
    glUniform2f(canvasUniform_, canvas.width, canvas.height);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::vector<Vertex>& quads = list_.vertices();
    const std::size_t listBytes = quads.size() * sizeof(Vertex), pieceBytes = pieces_.size() * sizeof(Vertex);
    // Passing null reserves fresh storage for both parts, so the driver need not wait for draws
    // still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(listBytes + pieceBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(listBytes), quads.data());
    if (pieceBytes)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(listBytes),
                        static_cast<GLsizeiptr>(pieceBytes), pieces_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    std::size_t largest = 0;
    // The largest single call sets the size, not the frame's total, because each call's indices
    // start again from 0.
    for (const Draw& call : draws_) largest = std::max<std::size_t>(largest, call.quadCount);
    if (largest > indexedQuads_) {
        // Two triangles a quad: bottom left, bottom right, top left; top left, bottom right, top right.
        std::vector<GLushort> indices;
        indices.reserve(largest * 6);
        for (std::size_t q = 0; q < largest; ++q) {
            // Quad 2 starts at vertex 8 and gives 8, 9, 10, 10, 9, 11. Indices are 16 bits, so a
            // call can hold at most 16384 quads: the last corner is then 16383 * 4 + 3 = 65535.
            auto v = static_cast<GLushort>(q * 4);
            for (GLushort corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(v + corner));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        // Smaller calls use the front part of the same indices, so the buffer never has to shrink.
        indexedQuads_ = largest;
    }
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute_));
    glEnableVertexAttribArray(static_cast<GLuint>(texCoordAttribute_));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAttribute_));
    for (const Draw& call : draws_) draw(call);
}

void GlRenderer::planDraws() {
    draws_.clear();
    pieces_.clear();
    for (const DrawBatch& batch : list_.batches()) {
        const std::vector<GlTile>* tiles = textures_->tilesOf(*batch.texture);
        // No GPU copy could be had, so the batch is left out of the frame and the others are still
        // drawn.
        if (!tiles) continue;
        if (tiles->size() == 1)
            draws_.push_back({tiles->front().handle, batch.blend, batch.firstQuad, batch.quadCount});
        else
            planTiledBatch(batch, *tiles);
    }
}

// Quad by quad, so quads of one batch that overlap still cover one another in their order; a run
// of pieces on one tile is one draw call.
void GlRenderer::planTiledBatch(const DrawBatch& batch, const std::vector<GlTile>& tiles) {
    const auto listQuads = static_cast<std::uint32_t>(list_.vertices().size() / 4);
    const Vertex* quads = list_.vertices().data();
    for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q) {
        for (const GlTile& tile : tiles) {
            Vertex piece[4];
            if (!clipQuadToTile(quads + std::size_t{q} * 4, tile, piece)) continue;
            // Quad number in the shared vertex buffer: with 10 quads in the list and 8 piece
            // vertices so far, the next piece is quad 12.
            const auto at = static_cast<std::uint32_t>(listQuads + pieces_.size() / 4);
            pieces_.insert(pieces_.end(), piece, piece + 4);
            // Only the last call may grow, and only by the quad right after its own. Pieces on
            // tiles A, A, B, A thus make three calls, and none is moved ahead of another.
            if (!draws_.empty() && draws_.back().texture == tile.handle &&
                draws_.back().blend == batch.blend &&
                draws_.back().firstQuad + draws_.back().quadCount == at &&
                draws_.back().quadCount < DrawList::kMostQuadsPerCall)
                ++draws_.back().quadCount;
            else
                draws_.push_back({tile.handle, batch.blend, at, 1});
        }
    }
}

// In normal blending the alpha factors keep an opaque target opaque: source alpha 0.5 over 1 gives
// 0.5 + 1 * 0.5 = 1. Additive blending leaves the target's alpha as it was.
void GlRenderer::draw(const Draw& call) {
    glBindTexture(GL_TEXTURE_2D, call.texture);
    // The framebuffer's alpha stays opaque, so a read-back frame is what the screen shows.
    if (call.blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // GLES 2 has no base vertex for indexed draws, so the call's start goes into the attribute
    // offsets: a call from quad 10 starts reading at vertex 40.
    std::size_t first = std::size_t{call.firstQuad} * 4 * sizeof(Vertex);
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(first + offsetof(Vertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(texCoordAttribute_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(first + offsetof(Vertex, u)));
    // GL_TRUE scales the bytes 0 to 255 to 0 to 1 for the shader.
    glVertexAttribPointer(static_cast<GLuint>(colorAttribute_), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          byteOffset(first + offsetof(Vertex, color)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
}

DecodedImage GlRenderer::readPixels() const {
    DecodedImage image;
    image.width = width_;
    image.height = height_;
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: of three rows, image row 0
    // comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
    return image;
}

}  // namespace engine
