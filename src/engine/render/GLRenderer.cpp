/*
 * Draws one frame with OpenGL, on desktop GL or GLES. BeginFrame frees dead GPU objects and clears
 * the frame target, DrawCamera draws one camera's queue into that target or a texture, DrawScreen
 * lays the 2D lists on top, and EndFrame resolves a multisampled frame to the window. Meshes and
 * textures are uploaded the first time a draw needs them, then again only when their version
 * changes, with the GPU copies kept in maps keyed by id. The draw steps share GL state, so each
 * sets what it relies on and restores what later steps expect. A current GL context is needed
 * throughout, the destructor included.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// The shader bodies are written for both desktop GL 3.3 core and GLES 3.0; only the header
// differs (chosen from the running context).
const char* Header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Mesh vertices are placed by a per-instance matrix passed as four columns. The inverse transpose
// keeps normals perpendicular to the surface under non-uniform scale, and needs an invertible
// matrix. The outline push happens after the model transform, so uOutline is in world units and
// doesn't grow with the object's scale. iUV is offset in xy and scale in zw: (0.5, 0, 0.25, 0.25)
// sends uv (1, 1) to (0.75, 0.25).
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUV;
uniform mat4 uViewProj;
uniform float uOutline;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 nm = transpose(inverse(mat3(model)));
    vec3 n = normalize(nm * aNormal);
    vec4 world = model * vec4(aPos, 1.0);
    world.xyz += n * uOutline;
    vWorld = world.xyz;
    vNormal = n;
    vUV = aUV * iUV.zw + iUV.xy;
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
}
)";

// uLightDir is the direction the light travels and must be unit length, hence the minus signs.
// Diffuse is 1 facing the light, 0.4 side-on, and reaches 0 only when the dot product falls to
// about -0.67. Ambient blends from ground to sky by the normal's y, half of each at the horizon.
// The normal is flipped on back faces so double-sided materials are lit from both sides. Lighting
// changes rgb only; alpha passes through for blending.
const char* kMeshFS = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform int uLit;
uniform int uUseTex;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
uniform float uRim;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uUseTex == 1) base *= texture(uTex, vUV);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = dot(n, -uLightDir);
        // Wrapped diffuse keeps the shadow side soft, as toys under a sky look.
        float diff = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 lit = base.rgb * (ambient * 0.75 + uLightColor * diff * 0.55);
        vec3 v = normalize(uCamPos - vWorld);
        float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * uRim;
        vec3 h = normalize(v - uLightDir);
        float specular = pow(clamp(dot(n, h), 0.0, 1.0), 48.0) * 0.18;
        base.rgb = lit + vec3(rim + specular);
    }
    fragColor = base;
}
)";

// Attribute locations here must match the pointers set up for listVao in the constructor.
// Positions go through a single matrix, which the caller builds from projection and list
// transform.
const char* kListVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kListFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
}
)";

// Header and body are passed as two strings that GL joins, which puts the #version directive ahead
// of everything else as GLSL requires. On failure the shader is deleted and the driver's log, cut
// to the 2048-byte buffer, is thrown as a runtime_error.
GLuint Compile(GLenum type, const char* body) {
    const GLuint s = glCreateShader(type);
    const char* src[2] = {Header(), body};
    glShaderSource(s, 2, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL releases it together with the program, so
    // there are no shader handles to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("program: ") + log);
    }
    return p;
}

}  // namespace

// Holds every GL handle and cached uniform location, so the header needs no GL types. Its address
// is handed to the destroy hooks, so it must stay put while they are installed.
struct GLRenderer::Impl {
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        // The Mesh's version and layoutVersion as of the last upload. A new entry holds 0, so a
        // mesh has to report a non-zero version to get its first upload.
        std::uint64_t version = 0, layout = 0;
        GLsizei indexCount = 0;
        bool hasNormals = false, hasUVs = false, hasColors = false;
    };

    struct GpuTexture {
        // fbo and depth stay 0 unless a camera renders into this texture; EnsureTarget creates
        // them.
        GLuint tex = 0, fbo = 0, depth = 0;
        std::uint64_t version = 0;
        int w = 0, h = 0;
    };

    GLuint meshProg = 0, listProg = 0;
    GLint mViewProj, mOutline, mLit, mUseTex, mTex, mLightDir, mLightColor, mSky, mGround, mCamPos, mRim;
    GLint lMVP, lTex;
    GLuint instanceVbo = 0;
    // Capacities are in bytes, not elements, here and for the list buffers below. Starting at 0
    // makes the first non-empty upload allocate.
    std::size_t instanceCapacity = 0;
    GLuint listVao = 0, listVbo = 0, listIbo = 0;
    std::size_t listVCap = 0, listICap = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // Ids queued by the destroy hooks. The hooks make no GL calls themselves; the handles are
    // released at the next BeginFrame.
    std::vector<std::uint64_t> deadMeshes, deadTextures;
    // Multisampled scene target, resolved to the window at the end of the frame.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    // msSamples doubles as the switch for the frame: 0 means drawing goes straight to the window,
    // anything else means it goes to msFbo and EndFrame must resolve it.
    int msW = 0, msH = 0, msSamples = 0;
    int frameW = 0, frameH = 0;
    std::vector<std::uint8_t> lastFrame;
    int lastW = 0, lastH = 0;

    static void OnMeshDestroyed(std::uint64_t id, void* user) { static_cast<Impl*>(user)->deadMeshes.push_back(id); }
    static void OnTextureDestroyed(std::uint64_t id, void* user) { static_cast<Impl*>(user)->deadTextures.push_back(id); }

    // An id that was never drawn has no map entry and is skipped. Both queues are emptied
    // afterwards so that no id is handled twice.
    void FreeDead() {
        for (auto id : deadMeshes) {
            if (auto it = meshes.find(id); it != meshes.end()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                meshes.erase(it);
            }
        }
        deadMeshes.clear();
        for (auto id : deadTextures) {
            if (auto it = textures.find(id); it != textures.end()) {
                glDeleteTextures(1, &it->second.tex);
                if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
                if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
                textures.erase(it);
            }
        }
        deadTextures.clear();
    }

    // Returns the GPU copy of a mesh, refreshing it if the version moved. Attributes are stored as
    // consecutive blocks rather than interleaved, and a stream counts as present only if it has
    // one entry per vertex. With 100 vertices, normals and uvs but no colours, the buffer takes
    // 100 * 32 = 3200 bytes: positions at 0, normals at 1200, uvs at 2400.
    GpuMesh& Upload(const Mesh& m) {
        GpuMesh& g = meshes[m.id()];
        if (g.version == m.version()) return g;
        const std::size_t n = m.vertexCount();
        const bool hasN = m.normals().size() == n, hasUV = m.uvs().size() == n, hasC = m.colors().size() == n;
        const std::size_t bytes = n * (12 + (hasN ? 12 : 0) + (hasUV ? 8 : 0) + (hasC ? 16 : 0));
        const GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // Storage is reallocated only when the layout changes; otherwise the data is overwritten
        // in place. That relies on layoutVersion changing whenever the vertex or index count does,
        // because the in-place path writes into buffers of the earlier size.
        const bool relayout = g.vao == 0 || g.layout != m.layoutVersion() || g.hasNormals != hasN || g.hasUVs != hasUV || g.hasColors != hasC;
        if (g.vao == 0) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        if (relayout) glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, usage);
        std::size_t off = 0;
        auto block = [&](GLuint loc, const void* data, std::size_t size, GLint comps, bool present) {
            if (!present) {
                // With the array disabled, the shader reads the constant attribute that BeginFrame
                // sets: an up normal, uv (0, 0) or white.
                glDisableVertexAttribArray(loc);
                return;
            }
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(off), static_cast<GLsizeiptr>(size), data);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(off));
            off += size;
        };
        block(0, m.vertices().data(), n * 12, 3, true);
        block(1, m.normals().data(), n * 12, 3, hasN);
        block(2, m.uvs().data(), n * 8, 2, hasUV);
        block(3, m.colors().data(), n * 16, 4, hasC);
        // The index buffer binding is recorded in the bound vertex array, so this must come after
        // glBindVertexArray. Unbinding the vertex array at the end keeps later index buffer binds
        // from altering this mesh.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const auto ibytes = static_cast<GLsizeiptr>(m.triangles().size() * 4);
        if (relayout)
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, m.triangles().data(), usage);
        else
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, m.triangles().data());
        if (relayout) {
            // Instance attributes come from the shared instance buffer; their offsets are set per batch.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            for (GLuint loc = 4; loc <= 9; ++loc) {
                glEnableVertexAttribArray(loc);
                // A divisor of 1 advances these attributes once per instance instead of once per
                // vertex. Locations 4 to 7 are the matrix columns, 8 the colour and 9 the uv rect.
                glVertexAttribDivisor(loc, 1);
            }
        }
        glBindVertexArray(0);
        g.version = m.version();
        g.layout = m.layoutVersion();
        g.indexCount = static_cast<GLsizei>(m.triangles().size());
        g.hasNormals = hasN, g.hasUVs = hasUV, g.hasColors = hasC;
        return g;
    }

    // Leaves the texture bound on the given unit, creating or updating it first. Filter, wrap and
    // size are read only at creation, so changing them on a Texture later has no effect on its GPU
    // copy. Render targets get storage but no pixels, since the GPU fills them.
    GpuTexture& Bind(const Texture& t, GLenum unit = GL_TEXTURE0) {
        GpuTexture& g = textures[t.id()];
        glActiveTexture(unit);
        if (g.tex == 0) {
            glGenTextures(1, &g.tex);
            glBindTexture(GL_TEXTURE_2D, g.tex);
            const GLint filter = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.isRenderTarget() ? nullptr : t.pixels());
            g.w = t.width(), g.h = t.height();
            g.version = t.version();
            int x, y, w, h;
            // The full image has just been uploaded, so the pending dirty rectangle is taken and
            // its result ignored.
            const_cast<Texture&>(t).TakeDirtyRect(x, y, w, h);
            if (t.mipmaps && !t.isRenderTarget()) glGenerateMipmap(GL_TEXTURE_2D);
        } else {
            glBindTexture(GL_TEXTURE_2D, g.tex);
        }
        if (!t.isRenderTarget() && g.version != t.version()) {
            int x, y, w, h;
            if (const_cast<Texture&>(t).TakeDirtyRect(x, y, w, h)) {
                // t.pixels() points at the whole image, so the unpack settings make GL step to the
                // changed rectangle inside it. For a 512-wide texture and a rectangle at (64, 32),
                // reading starts at texel 32 * 512 + 64 = 16448. The settings are global and go
                // back to 0 so that full uploads read tightly packed rows again.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels());
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
                if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
            }
            g.version = t.version();
        }
        return g;
    }

    // Gives a texture a framebuffer with its own depth and stencil storage, once. The early return
    // leaves the framebuffer binding alone, so the caller has to bind fbo itself.
    void EnsureTarget(const Texture& t) {
        GpuTexture& g = Bind(t);
        if (g.fbo) return;
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width(), t.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }

    // Reallocates the multisampled buffers when the size or sample count changes. Switching
    // multisampling off keeps the buffers but zeroes msSamples, so switching it on again no longer
    // matches and storage is set up afresh. If the driver rejects the combination, the frame falls
    // back to the window.
    void EnsureMsaa(int w, int h, int samples) {
        if (samples <= 1) {
            msSamples = 0;
            return;
        }
        if (msFbo && msW == w && msH == h && msSamples == samples) return;
        if (!msFbo) {
            glGenFramebuffers(1, &msFbo);
            glGenRenderbuffers(1, &msColor);
            glGenRenderbuffers(1, &msDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("GLRenderer: multisampling unavailable; drawing without it");
            msSamples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        msW = w, msH = h, msSamples = samples;
    }

    // Uploads one list and issues a draw per command. It chooses the blend function but doesn't
    // enable blending, and leaves depth and culling alone, so callers set those first. A command
    // without a texture uses atlas, which must then not be null.
    void DrawList(const engine::DrawList& l, const glm::mat4& mvp, const Texture* atlas, int viewportH) {
        if (l.indices.empty()) return;
        glUseProgram(listProg);
        glUniformMatrix4fv(lMVP, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniform1i(lTex, 0);
        glBindVertexArray(listVao);
        glBindBuffer(GL_ARRAY_BUFFER, listVbo);
        const std::size_t vb = l.vertices.size() * sizeof(DrawVertex), ib = l.indices.size() * 4;
        if (vb > listVCap) {
            // Growing to twice the need keeps a slowly growing list from reallocating each frame.
            // A DrawVertex list needing 24000 bytes gets 48000, so a later one of 36000 fits.
            listVCap = vb * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(listVCap), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), l.vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, listIbo);
        if (ib > listICap) {
            listICap = ib * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(listICap), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), l.indices.data());
        for (const auto& c : l.commands) {
            if (c.indexCount == 0) continue;
            Bind(c.texture ? *c.texture : *atlas);
            if (c.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Each command sets or clears the scissor itself, so a clip never carries over to the
            // next one. A zero width still clips, hiding everything; only a negative width means
            // no clip.
            if (c.clip.z >= 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(c.clip.x, c.clip.y, c.clip.z, c.clip.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24,
            // at 4 bytes per index.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
        }
        (void)viewportH;
        // The scissor test would also limit later clears and the resolve blit in EndFrame, so it
        // must not stay on.
        glDisable(GL_SCISSOR_TEST);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
};

// Builds the programs, looks up uniforms and records the list vertex format. Throws if a shader
// fails to compile or link.
GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>()) {
    Impl& d = *_impl;
    d.meshProg = Link(kMeshVS, kMeshFS);
    d.listProg = Link(kListVS, kListFS);
    d.mViewProj = glGetUniformLocation(d.meshProg, "uViewProj");
    d.mOutline = glGetUniformLocation(d.meshProg, "uOutline");
    d.mLit = glGetUniformLocation(d.meshProg, "uLit");
    d.mUseTex = glGetUniformLocation(d.meshProg, "uUseTex");
    d.mTex = glGetUniformLocation(d.meshProg, "uTex");
    d.mLightDir = glGetUniformLocation(d.meshProg, "uLightDir");
    d.mLightColor = glGetUniformLocation(d.meshProg, "uLightColor");
    d.mSky = glGetUniformLocation(d.meshProg, "uSky");
    d.mGround = glGetUniformLocation(d.meshProg, "uGround");
    d.mCamPos = glGetUniformLocation(d.meshProg, "uCamPos");
    d.mRim = glGetUniformLocation(d.meshProg, "uRim");
    d.lMVP = glGetUniformLocation(d.listProg, "uMVP");
    d.lTex = glGetUniformLocation(d.listProg, "uTex");
    glGenBuffers(1, &d.instanceVbo);

    glGenVertexArrays(1, &d.listVao);
    glGenBuffers(1, &d.listVbo);
    glGenBuffers(1, &d.listIbo);
    glBindVertexArray(d.listVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.listVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.listIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: a packed 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex), reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glBindVertexArray(0);

    // From here on, destroyed meshes and textures report their ids to this Impl through a raw
    // pointer, which the destructor must clear.
    Mesh::SetDestroyHook(&Impl::OnMeshDestroyed, _impl.get());
    Texture::SetDestroyHook(&Impl::OnTextureDestroyed, _impl.get());

    // Multisampling costs a software renderer (no GPU) most of its frame: there it follows its
    // own setting, off unless asked for.
    const GLubyte* name = glGetString(GL_RENDERER);
    const std::string rendererName = name ? reinterpret_cast<const char*>(name) : "";
    if (IsSoftwareRenderer(rendererName)) {
        msaaSamples = Settings::GetInt("render.softwareMsaa", 0);
        if (msaaSamples <= 1)
            Log::Info("GLRenderer: software renderer (" + rendererName +
                      "): multisampling off (render.softwareMsaa)");
    } else {
        // BeginFrame reads msaaSamples every frame, so a later change to it applies from the next
        // frame.
        msaaSamples = Settings::GetInt("render.msaa", 4);
    }
}

// A case-sensitive substring search, so a longer driver string such as "llvmpipe (LLVM)" still
// matches.
bool GLRenderer::IsSoftwareRenderer(std::string_view name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

GLRenderer::~GLRenderer() {
    // The hooks go first: a mesh or texture that outlives the renderer would otherwise call into a
    // freed Impl. Ids still waiting in the dead queues need no extra work, as their handles are
    // still in the maps.
    Mesh::SetDestroyHook(nullptr, nullptr);
    Texture::SetDestroyHook(nullptr, nullptr);
    Impl& d = *_impl;
    for (auto& [id, g] : d.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, g] : d.textures) {
        glDeleteTextures(1, &g.tex);
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) glDeleteRenderbuffers(1, &g.depth);
    }
    if (d.msFbo) {
        glDeleteFramebuffers(1, &d.msFbo);
        glDeleteRenderbuffers(1, &d.msColor);
        glDeleteRenderbuffers(1, &d.msDepth);
    }
    glDeleteBuffers(1, &d.instanceVbo);
    glDeleteVertexArrays(1, &d.listVao);
    glDeleteBuffers(1, &d.listVbo);
    glDeleteBuffers(1, &d.listIbo);
    glDeleteProgram(d.meshProg);
    glDeleteProgram(d.listProg);
}

void GLRenderer::BeginFrame(int width, int height) {
    Impl& d = *_impl;
    d.FreeDead();
    d.frameW = width, d.frameH = height;
    d.EnsureMsaa(width, height, msaaSamples);
    glBindFramebuffer(GL_FRAMEBUFFER, d.msSamples ? d.msFbo : 0);
    glViewport(0, 0, width, height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Draws in a fixed order: opaque meshes, outlines, ground decals, transparent meshes, particles,
// then world lists. Blended content comes after the opaque depth is in place so that it is hidden
// correctly behind solid objects.
void GLRenderer::DrawCamera(const Camera& cam, const CameraQueue& q, const std::vector<const engine::DrawList*>& worldLists) {
    Impl& d = *_impl;
    const Texture* atlas = Atlas::Ui().texture().get();
    int vw = d.frameW, vh = d.frameH;
    if (cam.targetTexture) {
        d.EnsureTarget(*cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, d.textures[cam.targetTexture->id()].fbo);
        vw = cam.targetTexture->width(), vh = cam.targetTexture->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, d.msSamples ? d.msFbo : 0);
    }
    glViewport(0, 0, vw, vh);
    glDepthMask(GL_TRUE);
    if (cam.clearColor) {
        const Color c = cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Without a colour clear the camera draws over the existing picture, but fresh depth keeps
        // earlier cameras from hiding its objects.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 vp = cam.viewProjectionMatrix();
    const glm::vec3 camPos = cam.transform()->position();

    // Instance data for every batch of this camera in one upload.
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
    const std::size_t bytes = q.instances.size() * sizeof(InstanceData);
    if (bytes > d.instanceCapacity) {
        d.instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), q.instances.data());

    glUseProgram(d.meshProg);
    glUniformMatrix4fv(d.mViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(d.mLightDir, 1, glm::value_ptr(light.direction));
    // An intensity of 0.8 passes the light colour through unchanged; 1.6 doubles it.
    const glm::vec3 lc = glm::vec3(light.color) * light.intensity / 0.8f;
    glUniform3fv(d.mLightColor, 1, glm::value_ptr(lc));
    const glm::vec3 sky(light.ambientSky), ground(light.ambientGround);
    glUniform3fv(d.mSky, 1, glm::value_ptr(sky));
    glUniform3fv(d.mGround, 1, glm::value_ptr(ground));
    glUniform3fv(d.mCamPos, 1, glm::value_ptr(camPos));
    glUniform1i(d.mTex, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Front faces are those whose (b - a) x (c - a) points out of the mesh; the view matrix
    // mirrors z, so on screen they wind clockwise.
    glFrontFace(GL_CW);

    // kind is 0 for opaque, 1 for outline and 2 for transparent. Every batch sets culling,
    // blending, depth writes and polygon offset in full, so no batch depends on the one before it.
    auto drawBatches = [&](const std::vector<Batch>& batches, int kind) {
        for (const Batch& b : batches) {
            const Material& m = *b.material;
            Impl::GpuMesh& g = d.Upload(*b.mesh);
            // Drawing a list switches to listProg, so the mesh program is selected again here. The
            // camera and light uniforms set earlier are kept by the program.
            glUseProgram(d.meshProg);
            glUniform1i(d.mLit, kind == 1 ? 0 : (m.shading == Shading::Lit ? 1 : 0));
            glUniform1f(d.mOutline, kind == 1 ? m.outlineWidth : 0.0f);
            glUniform1f(d.mRim, m.rim);
            if (m.texture) {
                d.Bind(*m.texture);
                glUniform1i(d.mUseTex, 1);
            } else {
                glUniform1i(d.mUseTex, 0);
            }
            if (kind == 1) {
                glEnable(GL_CULL_FACE);
                // Outlines draw only the back faces of the mesh swollen by outlineWidth. The
                // opaque pass has already filled the depth buffer, so the original hides the shell
                // except for a ring around its silhouette.
                glCullFace(GL_FRONT);
            } else if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            if (m.isTransparent() || kind == 2) {
                // An opaque material in the transparent pass is one a renderer's tint fades: it
                // blends too, and writes no depth, so what it stands in front of shows.
                glEnable(GL_BLEND);
                if (m.blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(m.isTransparent() && m.depthWrite ? GL_TRUE : GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            if (m.depthOffset != 0.0f) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(m.depthOffset, m.depthOffset);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
            // GL 3.3 and GLES 3.0 draws can't start at a given instance, so the attribute pointers
            // are moved to the batch's first one instead. With firstInstance 10, base is 10 *
            // sizeof(InstanceData) and matrix column 2 sits at base + 32. The matrix must
            // therefore be the first 64 bytes of InstanceData.
            const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(InstanceData);
            for (GLuint i = 0; i < 4; ++i)
                glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + i * 16));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, uvRect)));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        }
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
    };

    drawBatches(q.opaque, 0);
    drawBatches(q.outline, 1);

    // Ground decals, then transparent meshes, particles and world-space UI: blended, no depth writes.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the decals slightly towards the camera, so they win the depth test
    // against the ground they lie on.
    glPolygonOffset(-1.0f, -2.0f);
    d.DrawList(q.ground, vp, atlas, vh);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawBatches(q.transparent, 2);
    // The transparent batches leave blending, depth writes and culling as their last material
    // wanted, so all three are set again for particles and world lists.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    d.DrawList(q.particles, vp, atlas, vh);
    for (const engine::DrawList* l : worldLists) d.DrawList(*l, vp * l->transform, atlas, vh);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Draws the lists in the order given, without sorting by sortingOrder, so the caller must pass
// them already ordered. Depth testing is off, so later lists cover earlier ones.
void GLRenderer::DrawScreen(const std::vector<const engine::DrawList*>& lists, int width, int height) {
    Impl& d = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, d.msSamples ? d.msFbo : 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // One unit is one pixel, with the origin at the bottom left: at width 1920, x = 960 lands in
    // the centre.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    const Texture* atlas = Atlas::Ui().texture().get();
    for (const engine::DrawList* l : lists) d.DrawList(*l, ortho * l->transform, atlas, height);
    glDisable(GL_BLEND);
}

void GLRenderer::EndFrame() {
    Impl& d = *_impl;
    if (d.msSamples) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A blit from a multisampled buffer averages the samples into the window. Source and
        // destination rectangles must be the same size for that.
        glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Copies the window's back buffer as RGBA bytes, bottom row first as GL returns it. Call it after
// EndFrame, when the multisampled picture has been resolved, and before the buffers are swapped.
// With no frame size yet it returns false and leaves rgba untouched, though width and height are
// still written.
bool GLRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& d = *_impl;
    width = d.frameW, height = d.frameH;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

}  // namespace engine
