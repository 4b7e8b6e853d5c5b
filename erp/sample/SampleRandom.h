#pragma once
// A small deterministic random source (SplitMix64) with its own range mapping, so that a seed gives
// the same data with any compiler and standard library.
#include <QString>
#include <QtGlobal>

namespace erp::sample {

class SampleRandom {
public:
    explicit SampleRandom(quint64 seed) : m_state(seed) {}

    // An independent stream per name: adding a module does not change the data of the others.
    static SampleRandom stream(quint64 seed, const QString &name)
    {
        quint64 hash = 14695981039346656037ull;  // FNV-1a
        for (const QChar c : name) {
            hash ^= c.unicode();
            hash *= 1099511628211ull;
        }
        return SampleRandom(seed ^ hash);
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [low, high].
    qint64 between(qint64 low, qint64 high) { return low + qint64(next() % quint64(high - low + 1)); }
    // Uniform in [0, 1).
    double real() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return real() < probability; }

    QByteArray bytes(int count)
    {
        QByteArray out;
        while (out.size() < count) {
            const quint64 value = next();
            out.append(reinterpret_cast<const char *>(&value), sizeof value);
        }
        return out.left(count);
    }

private:
    quint64 m_state;
};

}  // namespace erp::sample
