/*
 * Builds the read-only built-in scale library: a grid of scale_data entries grouped by category, a
 * caption per category, and a count of filled entries per grid row. Each entry pairs a
 * twelve-character pattern with two short abbreviations, a full title and a one-line description.
 * In the pattern, character i stands for the note i semitones above the tonic, and 'x' marks a
 * scale note. The description strings stay inside an anonymous namespace and reach the grid only
 * through builtIn, which turns them into QStrings when the tables are initialized. numResetScales
 * tells how many leading columns of each row hold a scale; the columns after them stay
 * default-constructed.
 */
#include "records/librarydata.h"

namespace {

// Decodes five UTF-8 literals and brace-initializes one scale_data from them, keeping the argument
// order: pattern, group abbreviation, short name, title, description. Every call in resetScaleData
// must follow this order, because all five are plain strings and swapped arguments still compile.
// An empty literal gives an empty QString. Several descriptions contain accented letters, long
// dashes or macrons.
scale_data builtIn(const char* scale, const char* abbr1, const char* abbr2, const char* title,
                   const char* body)
{
    // The texts are UTF-8; decode them as such whatever the string defaults are.
    return { QString::fromUtf8(scale), QString::fromUtf8(abbr1), QString::fromUtf8(abbr2),
             QString::fromUtf8(title), QString::fromUtf8(body) };
}

// What the library browser shows under each title: one line of plain text.

const char lydianText[] =
    "The Lydian mode is the fourth mode of the major scale: a major scale with a raised "
    "fourth degree, built from the steps whole, whole, whole, half, whole, whole, half. On C "
    "it reads C D E F# G A B, the notes of G major played from C. The augmented fourth above "
    "the root gives it a bright, floating sound, often used for wonder and flight. It suits "
    "major seventh chords, above all the maj7#11 chord, and is heard clearly when a major "
    "triad alternates with the major chord a whole tone higher. Examples: Flying in a Blue "
    "Dream by Joe Satriani, Jane Says by Jane's Addiction, Maria by Leonard Bernstein";

// Paired in row 1, column 1 with pattern xoxoxxoxoxox. Its x marks sit at semitones 0, 2, 4, 5, 7,
// 9 and 11, which on C gives C D E F G A B, as the text says. Header slot 19 stores the same
// pattern under MAJOR / Ionian, and reset() in header_data uses it too. The Lydian pattern just
// before it, xoxoxoxxoxox, is the one in header slots 15, 20, 23 and 30.
const char ionianText[] =
    "The Ionian mode is the major scale, the first mode of the diatonic system and the basis "
    "of Western tonal harmony. It is built from two major tetrachords a whole tone apart, "
    "with the steps whole, whole, half, whole, whole, whole, half; on C it uses only the "
    "white keys, C D E F G A B. Its triads are major on the first, fourth and fifth degrees, "
    "minor on the second, third and sixth, and diminished on the seventh; the chord on the "
    "fifth degree becomes a dominant seventh whose leading tone pulls up to the tonic. It "
    "suits major triads, major sixth and seventh chords and the 6/9 chord; its fourth is an "
    "avoid note over the tonic. Examples: Do-Re-Mi by Richard Rodgers, Ode to Joy from "
    "Symphony No. 9 by Ludwig van Beethoven, Joy to the World arranged by Lowell Mason";

// Row 1, column 2, with pattern xoxoxxoxoxxo: x at 0, 2, 4, 5, 7, 9 and 10. From G that gives G A
// B C D E F. It is the Ionian pattern with the mark moved from 11 to 10. The long dash in the text
// is a non-ASCII character.
const char mixolydianText[] =
    "The Mixolydian mode is the fifth mode of the major scale: a major scale with a lowered "
    "seventh, built from the steps whole, whole, half, whole, whole, half, whole. On G it is "
    "G A B C D E F, the white keys from G. The flat seventh turns the tonic triad into a "
    "dominant seventh chord that has no need to resolve — the sound of blues-rock riffs, "
    "Celtic fiddle tunes and the Highland bagpipe. It suits dominant seventh, ninth and "
    "thirteenth chords and the progression I-bVII-IV. Examples: Norwegian Wood by The "
    "Beatles, Sweet Home Alabama by Lynyrd Skynyrd, Old Joe Clark (traditional)";

// Row 1, column 3, with pattern xoxxoxoxoxxo: x at 0, 2, 3, 5, 7, 9 and 10. The gaps between marks
// read 2,1,2,2,2,1,2, which are the whole and half steps listed in the text.
const char dorianText[] =
    "The Dorian mode is the second mode of the major scale: a natural minor scale with a "
    "raised sixth, built from the steps whole, half, whole, whole, whole, half, whole. On D "
    "it is D E F G A B C, the white keys from D. The major sixth brightens the minor colour "
    "and puts a major chord on the fourth degree beside the minor tonic, the progression "
    "i-IV. It is the usual choice over minor seventh, minor ninth and minor thirteenth chords "
    "and over the ii chord of a ii-V. Examples: So What by Miles Davis, Oye Como Va by Tito "
    "Puente, Scarborough Fair (traditional), Eleanor Rigby by The Beatles";

// Row 1, column 4, with pattern xoxxoxoxxoxo: x at 0, 2, 3, 5, 7, 8 and 10. Header slot 18 stores
// the identical pattern under MINOR / Aeol., with its tonic switched off.
const char aeolianText[] =
    "The Aeolian mode is the sixth mode of the major scale and the natural minor scale, built "
    "from the steps whole, half, whole, whole, half, whole, whole. On A it is A B C D E F G, "
    "the white keys from A, the relative minor of C major. Heinrich Glarean named it in 1547 "
    "in his Dodecachordon — earlier theory knew only eight church modes. Its chords on the "
    "first, fourth and fifth degrees are all minor; lacking a leading tone, it favours "
    "progressions such as i-bVII-bVI-bVII. It suits minor triads and minor seventh chords. "
    "Examples: All Along the Watchtower by Bob Dylan, Losing My Religion by R.E.M., Zombie by "
    "The Cranberries";

// Row 1, column 5, with pattern xxoxoxoxxoxo: x at 0, 1, 3, 5, 7, 8 and 10. The mark at 1 is the
// half step above the tonic that the text describes.
const char phrygianText[] =
    "The Phrygian mode is the third mode of the major scale: a natural minor scale with a "
    "lowered second, built from the steps half, whole, whole, whole, half, whole, whole. On E "
    "it is E F G A B C D, the white keys from E. The half step above the tonic gives it a "
    "dark, Spanish or Middle Eastern colour, and the cadence from the flat second to the "
    "tonic is its signature. It suits minor seventh chords and the sus4 chord with a flat "
    "ninth, and it is a favourite of heavy metal riffs. Examples: Phrygian Gates by John "
    "Adams, Wherever I May Roam by Metallica";

// Row 1, column 6, the seventh and last entry of row 1, which matches the count 7 for that row in
// numResetScales. Pattern xxoxoxxoxoxo puts x at 0, 1, 3, 5, 6, 8 and 10. The mark at 6, with none
// at 7, is the flat fifth.
const char locrianText[] =
    "The Locrian mode is the seventh mode of the major scale, built from the steps half, "
    "whole, whole, half, whole, whole, whole. On B it is B C D E F G A, the white keys from "
    "B. It is the only diatonic mode whose tonic triad is diminished, since its fifth is "
    "flat; with its lowered second, third, sixth and seventh it is the darkest of the seven "
    "modes and rarely serves as a home key. Its natural chord is the half-diminished seventh "
    "(m7b5), the ii of a minor ii-V-i, though jazz players often prefer Locrian #2 there for "
    "its natural ninth. Glarean called it hyperaeolian and set it aside as unusable. Example: "
    "Dust to Dust by John Kirkpatrick";

// Row 2, column 0, with pattern xoxoxoxoxxox: x at 0, 2, 4, 6, 8, 9 and 11. The first five marks
// lie two semitones apart, which is the whole-tone run the text names.
const char lydianAugmentedText[] =
    "The Lydian Augmented scale is the third mode of the melodic minor scale: a Lydian mode "
    "with a raised fifth, 1 2 3 #4 #5 6 7. On C it is C D E F# G# A B, the notes of A melodic "
    "minor played from C. Its first five notes are a whole-tone run. It is the chord scale "
    "for the major seventh chord with a sharp fifth (maj7#5) and for the augmented triad. "
    "George Russell made it one of the principal scales of his Lydian Chromatic Concept. "
    "Example: Stratusphunk by George Russell";

// Row 2, column 1, with pattern xoxoxoxxoxxo: x at 0, 2, 4, 6, 7, 9 and 10. This is the Mixolydian
// pattern with the mark moved from 5 to 6. The text contains accented letters in two names, so it
// depends on the UTF-8 decode in builtIn.
const char lydianDominantText[] =
    "The Lydian Dominant scale is the fourth mode of the melodic minor scale: a Mixolydian "
    "mode with a raised fourth, 1 2 3 #4 5 6 b7. On C it is C D E F# G A Bb, the notes of G "
    "melodic minor played from C. Its notes approximate the harmonic series from the eighth "
    "to the fourteenth partial, hence its other names, the acoustic or overtone scale; Ernő "
    "Lendvai traced it in the music of Béla Bartók. It is the chord scale for dominant chords "
    "with a sharp eleventh (7#11, 9#11, 13#11), for tritone substitutes and for dominants "
    "that do not resolve down a fifth. Examples: The Simpsons Theme by Danny Elfman, L'isle "
    "joyeuse by Claude Debussy, Take the A Train by Billy Strayhorn";

// Row 2, column 2, with short name 5thMode. Pattern xoxoxxoxxoxo puts x at 0, 2, 4, 5, 7, 8 and
// 10. This is the Mixolydian pattern with the mark moved from 9 to 8, the lowered sixth.
const char fifthModeText[] =
    "The Fifth Mode of the melodic minor scale is a Mixolydian mode with a lowered sixth, or "
    "a natural minor scale with a major third: 1 2 3 4 5 b6 b7. On G it is G A B C D Eb F, "
    "the notes of C melodic minor played from G. It is also called Mixolydian b6, Aeolian "
    "dominant or the Hindu scale, and Carnatic music knows it as raga Charukesi. Its tonic "
    "triad is major, its fourth-degree triad minor. It suits the dominant seventh chord with "
    "a flat thirteenth (7b13) that resolves to a minor tonic. Example: Adamodi Galade by "
    "Tyagaraja";

// Row 2, column 3, with pattern xoxxoxoxoxox: x at 0, 2, 3, 5, 7, 9 and 11. This is the Ionian
// pattern with the mark moved from 4 to 3. Only the ascending form is stored, since one pattern
// holds a single note set.
const char melodicMinorAscendingText[] =
    "The Melodic Minor scale in its ascending form is a natural minor scale with a raised "
    "sixth and seventh, or a major scale with a lowered third: 1 2 b3 4 5 6 7, built from the "
    "steps whole, half, whole, whole, whole, whole, half. On C it is C D Eb F G A B. "
    "Classical practice uses it going up, where the raised sixth smooths the step to the "
    "leading tone, and returns to natural minor going down; jazz players keep the raised "
    "notes in both directions and call it jazz minor. Its tonic chords are the minor-major "
    "seventh and the minor sixth chord, and harmonised it yields two dominant seventh chords "
    "a whole tone apart, on the fourth and fifth degrees. Its seven modes supply many chord "
    "scales of modern jazz: Phrygian #6, Lydian augmented, Lydian dominant, the fifth mode or "
    "Mixolydian b6, Locrian #2 and the altered scale. Examples: James Bond Theme by Monty "
    "Norman, My Funny Valentine by Richard Rodgers";

// Row 2, column 4, with pattern xoxxoxxoxoxo: x at 0, 2, 3, 5, 6, 8 and 10. It differs from the
// Locrian pattern of row 1 only at semitones 1 and 2, the natural second.
const char locrian2Text[] =
    "The Locrian #2 scale is the sixth mode of the melodic minor scale: a Locrian mode with a "
    "natural second, 1 2 b3 4 b5 b6 b7. On A it is A B C D Eb F G, the notes of C melodic "
    "minor played from A. It is also called Aeolian b5. The major second, which the Locrian "
    "mode lacks, becomes the ninth of the chord, so it is the usual jazz choice over the "
    "half-diminished chord (m7b5, m9b5), the ii of a minor ii-V-i. Examples: Stella by "
    "Starlight by Victor Young, Beautiful Love by Victor Young";

// Row 2, column 5, with pattern xxoxoxoxoxxo: x at 0, 1, 3, 5, 7, 9 and 10. This is the Phrygian
// pattern with the mark moved from 8 to 9.
const char phrygian6Text[] =
    "The Phrygian #6 scale is the second mode of the melodic minor scale: a Phrygian mode "
    "with a major sixth, or a Dorian mode with a flat second, 1 b2 b3 4 5 6 b7. On D it is D "
    "Eb F G A B C, the notes of C melodic minor played from D. It is also called Dorian b2. "
    "Jazz players use it over the sus4 chord with a flat ninth (7sus4b9), often called the "
    "Phrygian chord. It is the tenth melakarta of Carnatic music. Example: raga Natakapriya "
    "(traditional Carnatic)";

// Row 2, column 6, the last of seven in row 2. Pattern xxoxxoxoxoxo puts x at 0, 1, 3, 4, 6, 8 and
// 10. These are the text's b2, #2, 3, b5, #5 and b7 in semitones above the root.
const char alteredText[] =
    "The Altered scale is the seventh mode of the melodic minor scale, 1 b2 #2 3 b5 #5 b7, "
    "read as a dominant chord with every tension altered: flat and sharp ninth, sharp "
    "eleventh and flat thirteenth. On G it is G Ab Bb B Db Eb F, the notes of Ab melodic "
    "minor played from G. It is also called the super-Locrian or diminished whole-tone scale, "
    "since it starts like the half-whole diminished scale and ends like the whole-tone scale. "
    "It is the chord scale for the altered dominant (7alt, 7#9b13), above all for a V7 that "
    "resolves to its tonic. Examples: Autumn Leaves by Joseph Kosma, Footprints by Wayne "
    "Shorter";

// Row 3, column 0, with pattern xoxoxoxoxoxo: six x marks at the even semitones. Rotating the
// string by two characters leaves it unchanged, which is why any of its notes can act as the
// tonic. The title of the collection in the text uses an accented letter.
const char wholeToneText[] =
    "The Whole Tone scale divides the octave into six equal whole steps: 1 2 3 #4 #5 b7. On C "
    "it is C D E F# G# A#. Because every step is the same, it has no leading tone and no "
    "perfect fifth, any of its notes can serve as the tonic, and only two different "
    "whole-tone scales exist, one on C and one on C#. Its only triads are augmented, which "
    "gives it a dreamy, floating and unresolved sound, long used for dream sequences and "
    "magic on stage and screen. It suits augmented triads and dominant seventh chords with a "
    "sharp or flat fifth (7#5, 9#5, 7b5). Mikhail Glinka gave it to the sorcerer Chernomor, "
    "and Claude Debussy made it a colour of impressionism. Examples: Voiles from the Préludes "
    "by Claude Debussy, Ruslan and Lyudmila by Mikhail Glinka";

// Row 3, column 1, with pattern xoxxoxxoxxox. That is xox written four times, so the set repeats
// every three semitones, a minor third. The eight marks sit at 0, 2, 3, 5, 6, 8, 9 and 11.
const char diminishedWholeHalfToneText[] =
    "The Diminished Whole-/Half Tone scale alternates whole and half steps, starting with a "
    "whole step: 1 2 b3 4 b5 b6 6 7. On C it is C D Eb F Gb Ab A B. It has eight notes and "
    "repeats itself every minor third, so only three different diminished scales exist; its "
    "first, third, fifth and seventh notes form a diminished seventh chord, and any note of "
    "that chord can serve as the tonic. It is the chord scale for the diminished seventh "
    "chord, whose tensions it supplies a whole step above each chord tone, and it also fits "
    "the minor-major seventh chord with a flat fifth. Classical theory calls the collection "
    "octatonic; Russian theorists named it after Nikolai Rimsky-Korsakov and his pupil Igor "
    "Stravinsky built whole passages on it. Examples: Petrushka by Igor Stravinsky, Sadko by "
    "Nikolai Rimsky-Korsakov";

// Row 3, column 2, the last of three in row 3. Pattern xxoxxoxxoxxo is xxo written four times,
// marking 0, 1, 3, 4, 6, 7, 9 and 10. It is the whole-half pattern shifted by one semitone.
const char diminishedHalfWholeToneText[] =
    "The Diminished Half-/Whole Tone scale alternates half and whole steps, starting with a "
    "half step: 1 b2 #2 3 #4 5 6 b7. On C it is C Db Eb E F# G A Bb. Like its whole-half twin "
    "it has eight notes, repeats every minor third and exists in only three transpositions. "
    "It holds a dominant seventh chord together with the flat ninth, sharp ninth, sharp "
    "eleventh and natural thirteenth, so jazz players call it the dominant diminished scale "
    "and use it over 7b9 and 13b9 chords; it contains four dominant seventh chords a minor "
    "third apart, which makes it handy for substitutions. Olivier Messiaen listed the same "
    "collection as the second of his modes of limited transposition. Examples: Quartet for "
    "the End of Time by Olivier Messiaen, Symphony of Psalms by Igor Stravinsky";

// Row 4, column 0, with pattern xooxoxooxoxo: five marks at 0, 3, 5, 8 and 10. It has no two
// adjacent x characters, so it has no semitone step, as the text states.
const char manGongText[] =
    "The Man Gong scale is a five-note scale without semitones: 1 b3 4 b6 b7. On C it is C Eb "
    "F Ab Bb, the notes of Ab major pentatonic played from C, so it is the third mode of the "
    "major pentatonic. In the Chinese pentatonic system it is the jiao mode, and Western "
    "books also call it the blues minor pentatonic. It has a minor sixth where the minor "
    "pentatonic has its fifth, which gives a darker sound over minor and minor seventh "
    "chords. Hindustani music knows it as raga Malkauns, Carnatic music as raga Hindolam. "
    "Examples: Man Tarpat Hari Darshan Ko Aaj by Naushad, Samaja Vara Gamana by Tyagaraja";

// Row 4, column 1, with pattern xooxoxoxooxo: x at 0, 3, 5, 7 and 10. It differs from the Man Gong
// pattern just above only by marking 7 instead of 8.
const char minorPentatonicText[] =
    "The Minor Pentatonic scale is a five-note scale without semitones: 1 b3 4 5 b7. On A it "
    "is A C D E G, the same notes as C major pentatonic, of which it is the fifth mode. "
    "Leaving out the second and sixth of natural minor removes every half step, so it has no "
    "avoid note over a minor seventh chord, and blues players lay it over dominant chords as "
    "well. It is the first scale most rock and blues guitarists learn. Examples: Layla by "
    "Derek and the Dominos, Stairway to Heaven by Led Zeppelin, Purple Haze by Jimi Hendrix";

// Row 4, column 2, with pattern xoxooxoxooxo: x at 0, 2, 5, 7 and 10. There is no mark at 3 or 4,
// so the scale has no third.
const char suspendedPentatonicText[] =
    "The Suspended Pentatonic scale is a five-note scale without semitones and without a "
    "third: 1 2 4 5 b7. On D it is D E G A C, the notes of C major pentatonic played from D, "
    "its second mode. It is also called the Egyptian scale. Having no third, it is neither "
    "major nor minor, which makes it fit suspended chords (7sus4, 9sus4) and quartal voicings "
    "as well as minor seventh chords. Its notes can be stacked entirely in fourths: E A D G "
    "C. Hindustani music knows it as raga Madhmad Sarang, Carnatic music as raga "
    "Madhyamavati. Example: Palinchu Kamakshi by Syama Sastri";

// Row 4, column 3, with pattern xoxooxoxoxoo: x at 0, 2, 5, 7 and 9. Header slot 25 stores the
// same pattern under PENTA / Yo. The text contains a macron letter.
const char yoText[] =
    "The Yo scale is a Japanese five-note scale without semitones: 1 2 4 5 6. On D it is D E "
    "G A B, the notes of G major pentatonic played from D, its fourth mode. It is the scale "
    "of the ritsu modes of gagaku court music and of many min'yō folk songs, the bright "
    "counterpart of the in scale with its semitones. Western books also call it ritsusen. It "
    "suits major, sixth and suspended chords. Example: Etenraku (traditional gagaku)";

// Row 4, column 4, with pattern xoxoxooxooxo: x at 0, 2, 4, 7 and 10. This is the major pentatonic
// pattern with the mark moved from 9 to 10.
const char dominantPentatonicText[] =
    "The Dominant Pentatonic scale is a major pentatonic with a minor seventh in place of the "
    "sixth: 1 2 3 5 b7. On C it is C D E G Bb. It spells a dominant ninth chord and leaves "
    "out the fourth, so it sits over dominant seventh and ninth chords without a clash; it is "
    "also called the Mixolydian pentatonic. Unlike the common pentatonic modes it is no "
    "rotation of the major pentatonic. Example: C Jam Blues by Duke Ellington";

// Row 4, column 5, the last of six in row 4. Pattern xoxoxooxoxoo puts x at 0, 2, 4, 7 and 9. It
// is the Ionian pattern with 5 and 11 cleared, the fourth and seventh the text says are left out.
const char majorPentatonicText[] =
    "The Major Pentatonic scale is a five-note scale without semitones: 1 2 3 5 6. On C it is "
    "C D E G A; the black keys of the piano form the same scale from F#. It is a major scale "
    "without its fourth and seventh, the two notes that make its half steps, so it sounds "
    "open and consonant over major triads and major sixth and seventh chords. Its five modes "
    "give the suspended, yo, Man Gong and minor pentatonics, and it is the scale of folk "
    "music from Scotland to China and West Africa. Examples: Amazing Grace (traditional), "
    "Auld Lang Syne (traditional)";

// Row 5, column 0, the only entry in that row, which matches the count 1 in numResetScales.
// Pattern xooxoxxxooxo is the minor pentatonic pattern with an extra mark at 6, the flat fifth.
// Header slot 24 carries the identical pattern under BLUES / 6Tone.
const char bluesText[] =
    "The Blues scale is a minor pentatonic with one added note, the flat fifth or blue note: "
    "1 b3 4 b5 5 b7. On A it is A C D Eb E G. The flat fifth is played as a chromatic passing "
    "tone between the fourth and the fifth, and the minor third is often bent up toward the "
    "major third: African American singers and players bent these notes between the pitches "
    "of the tempered scale, and the scale takes its name from their music. It is played over "
    "all three chords of a twelve-bar blues, in major or in minor keys, and over dominant "
    "seventh and ninth chords, where its minor third against the major third of the chord "
    "makes the typical rub. A major form, 1 2 b3 3 5 6, is the same set of notes started from "
    "the relative major. It is the basic vocabulary of blues, rock, soul and jazz solos, from "
    "the guitar riff to the horn line. Examples: Smoke on the Water by Deep Purple, Sunshine "
    "of Your Love by Cream";

// Row 6, column 0, with pattern xoxoxxoxoxxx. This is the Mixolydian pattern with an extra x at
// 11, giving the eight notes 0, 2, 4, 5, 7, 9, 10 and 11.
const char bebopDominantText[] =
    "The Bebop Dominant scale is a Mixolydian mode with an added major seventh as a chromatic "
    "passing tone: 1 2 3 4 5 6 b7 7. On G it is G A B C D E F F#. The eighth note makes the "
    "scale line up with the beat: run in eighth notes down from the root, it puts the tones "
    "of the dominant seventh chord on the downbeats, as in the lines of Charlie Parker and "
    "Dizzy Gillespie. The added note is a passing tone between the flat seventh and the root. "
    "David Baker named the bebop scales and taught them as a system. It is used over dominant "
    "seventh chords and over the ii chord of a ii-V, which shares its notes. Examples: "
    "Confirmation by Charlie Parker, Anthropology by Charlie Parker and Dizzy Gillespie";

// Row 6, column 1, with pattern xoxoxxoxxxox. This is the Ionian pattern with an extra x at 8, the
// raised fifth. Header slot 28 stores it under BEBOP / Bep.Maj with tonic F#.
const char bebopMajorText[] =
    "The Bebop Major scale is a major scale with an added raised fifth as a chromatic passing "
    "tone: 1 2 3 4 5 #5 6 7. On C it is C D E F G G# A B. Run in eighth notes down from the "
    "root, it keeps the notes of the major sixth chord on the beats, while its other four "
    "notes form a diminished seventh chord on the weak beats between them; Barry Harris built "
    "his teaching of the major sixth diminished scale on this pairing. It suits major sixth "
    "and major seventh chords and the tonic of major-key standards in bebop and swing lines. "
    "Examples: Ornithology by Charlie Parker and Benny Harris, Lady Bird by Tadd Dameron";

// Row 6, column 2, with pattern xoxxoxoxxxox. This is the melodic minor pattern of row 2 with an
// extra x at 8, giving 0, 2, 3, 5, 7, 8, 9 and 11.
const char bebopMelodicMinorText[] =
    "The Bebop Melodic Minor scale is an ascending melodic minor scale with an added raised "
    "fifth as a chromatic passing tone: 1 2 b3 4 5 #5 6 7. On C it is C D Eb F G G# A B. Like "
    "the other bebop scales it has eight notes, so eighth-note lines run down from the root "
    "keep the tones of the minor sixth chord on the beat, while the other four notes form a "
    "diminished seventh chord. Barry Harris taught it as the minor sixth diminished scale. It "
    "suits minor sixth and minor-major seventh chords and the tonic of minor-key jazz tunes; "
    "it is also called the bebop minor sixth scale. Examples: Solar by Miles Davis, Minority "
    "by Gigi Gryce";

// Row 6, column 3, the last of four in row 6. Pattern xoxxxxoxoxxo is the Dorian pattern with an
// extra x at 4, so 2, 3, 4 and 5 run chromatically.
const char bebopMinorText[] =
    "The Bebop Minor scale, also called the bebop Dorian scale, is a Dorian mode with an "
    "added major third as a chromatic passing tone: 1 2 b3 3 4 5 6 b7. On D it is D E F F# G "
    "A B C. The extra note fills the step between the minor third and the fourth and gives "
    "eighth-note lines an even eight-note cycle. It holds the same notes as the bebop "
    "dominant scale a fourth higher, so one line serves both chords of a ii-V, with the tones "
    "of the dominant seventh on the beat. Over a minor seventh chord the passing major third "
    "belongs on a weak beat. It suits minor seventh chords and modal Dorian vamps. Examples: "
    "Impressions by John Coltrane, Milestones by Miles Davis";

// Row 7, column 0, with pattern xoxoxxoxxoox: x at 0, 2, 4, 5, 7, 8 and 11. The two o characters
// between 8 and 11 are the augmented second the text mentions.
const char harmonicMajorText[] =
    "The Harmonic Major scale is a major scale with a lowered sixth: 1 2 3 4 5 b6 7. On C it "
    "is C D E F G Ab B. Its flat sixth and major seventh form an augmented second. It gives a "
    "major key the minor subdominant (iv) beside the dominant seventh and a diminished "
    "seventh chord on the leading tone, so it suits the progression I-iv-V7-I. Nikolai "
    "Rimsky-Korsakov described it in his harmony textbook. Examples: raga Nat Bhairav "
    "(traditional Hindustani), raga Sarasangi (traditional Carnatic)";

// Row 7, column 1, with pattern xoxxoxoxxoox: x at 0, 2, 3, 5, 7, 8 and 11. This is the Aeolian
// pattern with the mark moved from 10 to 11, the raised seventh.
const char harmonicMinorText[] =
    "The Harmonic Minor scale is a natural minor scale with a raised seventh: 1 2 b3 4 5 b6 "
    "7. On A it is A B C D E F G#. Raising the seventh gives the minor key a leading tone, "
    "and with it a major dominant chord (V, V7) and a diminished seventh chord on the seventh "
    "degree, hence its name. The step between the minor sixth and the raised seventh is an "
    "augmented second. Its tonic chord is the minor-major seventh, and its fifth mode is the "
    "Phrygian dominant scale. It is the backbone of Baroque and Classical minor-key harmony "
    "and of neoclassical metal, and Carnatic music knows it as raga Kiravani. Examples: "
    "Toccata and Fugue in D minor by Johann Sebastian Bach, Hotel California by the Eagles";

// Row 7, column 2, the last of three in row 7. Pattern xxooxxoxxoox puts x at 0, 1, 4, 5, 7, 8 and
// 11. Its two oo gaps, at 2–3 and 9–10, are the two augmented seconds. The text has macron
// letters.
const char doubleHarmonicMajorText[] =
    "The Double Harmonic Major scale has two augmented seconds, one between the flat second "
    "and the third and one between the flat sixth and the major seventh: 1 b2 3 4 5 b6 7. On "
    "C it is C Db E F G Ab B. It is also called the Byzantine, Arabic or gypsy major scale, "
    "and it matches maqam Hijaz Kar, Hindustani raga Bhairav and Carnatic raga "
    "Māyāmālavagaula, the raga of the first lessons of Carnatic music. It suits a major or "
    "major seventh chord with a flat ninth. Example: Misirlou by Dick Dale and His Del-Tones";

// Row 8, column 0, the first of thirteen exotic entries. Pattern xooxxoxxoxxo puts x at 0, 3, 4,
// 6, 7, 9 and 10. It is the half-whole diminished pattern xxoxxoxxoxxo with the mark at 1 cleared,
// as the text states.
const char hungarianMajorText[] =
    "The Hungarian Major scale is a Lydian dominant scale with a raised second: 1 #2 3 #4 5 6 "
    "b7. On C it is C D# E F# G A Bb. It equals the half-whole diminished scale without its "
    "flat ninth, so it suits dominant seventh chords with a sharp ninth and a sharp eleventh "
    "(7#9#11, 13#9) and gives them a gypsy colour through the augmented second at its start. "
    "Its tonic seventh chord with the sharp ninth on top is the 7#9, known in rock as the "
    "Hendrix chord. Carnatic music knows it as the seventieth melakarta. Example: raga "
    "Nasikabhushani (traditional Carnatic)";

// Row 8, column 1, with pattern xoxoxoxooxxo: six marks at 0, 2, 4, 6, 9 and 10. This is the
// whole-tone pattern with the mark moved from 8 to 9.
const char prometheusText[] =
    "The Prometheus scale is a six-note scale: 1 2 3 #4 6 b7. On C it is C D E F# A Bb. It is "
    "Alexander Scriabin's mystic chord, C F# Bb E A D, a stack of fourths, spread out as a "
    "scale; it can also be read as a whole-tone scale with the sharp fifth lowered to a "
    "sixth, or as a Lydian dominant scale without its fifth. It suits dominant ninth and "
    "thirteenth chords with a sharp eleventh. Scriabin used it as a self-contained sonority "
    "that needs no resolution, and built whole late works on it. Example: Prometheus: The "
    "Poem of Fire by Alexander Scriabin";

// Row 8, column 2, with pattern xoxoxxxoxoxo: x at 0, 2, 4, 5, 6, 8 and 10. This is the whole-tone
// pattern plus a mark at 5, the added perfect fourth. The text contains an accented letter and a
// long dash.
const char majorLocrianText[] =
    "The Major Locrian scale is a Locrian mode with a major second and a major third, or a "
    "major scale with a lowered fifth, sixth and seventh: 1 2 3 4 b5 b6 b7. On C it is C D E "
    "F Gb Ab Bb. Its lower half is a major tetrachord, its upper half runs in whole tones — "
    "in fact it is the whole-tone scale with a perfect fourth added, and its tonic chord is a "
    "dominant seventh with a flat fifth. It is the fifth mode of the Neapolitan major scale "
    "and is sometimes listed as the Arabian scale. It suits dominant seventh chords with a "
    "flat fifth and a sharp fifth (7b5, 9#5). Example: Cloches à travers les feuilles by "
    "Claude Debussy";

// Row 8, column 3, with pattern xoxxooxxxoox: x at 0, 2, 3, 6, 7, 8 and 11. Its oo gaps at 4–5 and
// 9–10 are the two augmented seconds.
const char hungarianGypsyText[] =
    "The Hungarian Gypsy scale, also called the Hungarian minor or gypsy minor scale, is a "
    "harmonic minor scale with a raised fourth: 1 2 b3 #4 5 b6 7. On A it is A B C D# E F G#. "
    "Its two augmented seconds, between the minor third and the raised fourth and between the "
    "minor sixth and the leading tone, give it a strongly exotic colour. It is the fourth "
    "mode of the double harmonic major scale and suits the minor-major seventh chord. "
    "Carnatic music knows it as raga Simhendramadhyamam. Example: Hungarian Rhapsody No. 2 by "
    "Franz Liszt";

// Row 8, column 4, with pattern xxoooxoxooxo: x at 0, 1, 5, 7 and 10. Only the ascending form is
// stored; the descending minor sixth the text mentions has no mark. The text contains a macron
// letter.
const char traditionalJapaneseText[] =
    "The Traditional Japanese scale is the in scale in its ascending form, a five-note scale "
    "with semitones: 1 b2 4 5 b7. On E it is E F A B D; going down, the seventh gives way to "
    "a minor sixth. It is also known as the insen scale. It belongs to the miyako-bushi "
    "family of koto and shamisen music. Examples: Sakura Sakura (traditional), Rokudan no "
    "Shirabe by Yatsuhashi Kengyō";

// Row 8, column 5, with pattern xxoooxxoooxo: x at 0, 1, 5, 6 and 10. Header slot 22 stores the
// identical pattern under EXOTIC / Iwato with tonic D#.
const char iwatoText[] =
    "The Iwato scale is a Japanese five-note scale with two semitones: 1 b2 4 b5 b7. On B it "
    "is B C E F A. Its notes are those of the miyako-bushi scale heard from its fifth, and of "
    "the hirajoshi koto tuning. With its flat fifth and flat seventh it implies a "
    "half-diminished chord and is the darkest of the Japanese pentatonic modes. Example: "
    "Sakura Sakura (traditional)";

// Row 8, column 6, with pattern xxooxoxoxoxx: x at 0, 1, 4, 6, 8, 10 and 11. There is no mark at 5
// or 7, which are the missing perfect fourth and fifth.
const char enigmaticText[] =
    "The Enigmatic scale, the scala enigmatica, is a seven-note scale of unusual shape: 1 b2 "
    "3 #4 #5 #6 7. On C it is C Db E F# G# A# B. After a half step and an augmented second it "
    "climbs in whole tones from the third to the raised sixth and closes with two half steps, "
    "so it has neither a perfect fourth nor a perfect fifth and no major or minor triad on "
    "its tonic. Adolfo Crescentini published it in 1888 as a puzzle for composers, and "
    "Giuseppe Verdi harmonised it in 1889 as the cantus firmus of an Ave Maria. Examples: Ave "
    "Maria from Quattro pezzi sacri by Giuseppe Verdi, The Enigmatic by Joe Satriani";

// Row 8, column 7, with pattern xxooxxoxxoxo: x at 0, 1, 4, 5, 7, 8 and 10. This is the Phrygian
// pattern with the mark moved from 3 to 4, the major third. The text contains a tilde letter.
const char phrygianDominantText[] =
    "The Phrygian Dominant scale is the fifth mode of the harmonic minor scale: a Phrygian "
    "mode with a major third, 1 b2 3 4 5 b6 b7. On E it is E F G# A B C D, the notes of A "
    "harmonic minor played from E. The augmented second between the flat second and the major "
    "third gives it the sound of flamenco, of klezmer, where it is called freygish or Ahava "
    "Rabbah, and of the Arabic maqam Hijaz. It is the chord scale for the dominant seventh "
    "with a flat ninth and a flat thirteenth (7b9b13) that resolves to a minor tonic. It is "
    "also called the Spanish Phrygian scale. Examples: Hava Nagila (traditional), Malagueña "
    "by Ernesto Lecuona";

// Row 8, column 8, with pattern xxooxxxooxxo: x at 0, 1, 4, 5, 6, 9 and 10. Each oo gap, at 2–3
// and 7–8, follows a pair of adjacent marks: the half step before each augmented second.
const char orientalText[] =
    "The Oriental scale is a seven-note scale with two augmented seconds: 1 b2 3 4 b5 6 b7. "
    "On C it is C Db E F Gb A Bb. It is the fifth mode of the double harmonic major scale and "
    "the second mode of the Hungarian minor scale, and it resembles the Phrygian dominant "
    "scale with a flat fifth and a major sixth. Each of its two augmented seconds follows a "
    "half step. Over a dominant seventh chord with a flat fifth and a flat ninth it gives a "
    "strong Middle Eastern sound. Example: raga Ahir Lalit (traditional Hindustani)";

// Row 8, column 9, with pattern xxoxooxxxoxo: x at 0, 1, 3, 6, 7, 8 and 10. This is the Phrygian
// pattern with the mark moved from 5 to 6, the raised fourth.
const char balinesePelogText[] =
    "The Balinese Pelog scale is a Western approximation of the seven-tone pelog tuning of "
    "the gamelan of Bali and Java: 1 b2 b3 #4 5 b6 b7. On E it is E F G A# B C D. Real pelog "
    "has unequal steps that fit no piano, and its pieces choose five-note modes from it, such "
    "as selisir, whose tones come close to 1 b2 b3 5 b6. In equal temperament this version "
    "reads as a Phrygian mode with a raised fourth. It suits minor chords with a flat second "
    "and gives Western writing the colour of the gamelan. Colin McPhee, who lived in Bali in "
    "the 1930s, brought its sound into the orchestra. Examples: Tabuh-Tabuhan by Colin "
    "McPhee, Baris (traditional)";

// Row 8, column 10, with pattern xxoxoxoxoxox: x at 0, 1, 3, 5, 7, 9 and 11. This is the melodic
// minor pattern with the mark moved from 2 to 1, the flat second.
const char neapolitanMajorText[] =
    "The Neapolitan Major scale is a major scale with a lowered second and third, or an "
    "ascending melodic minor scale with a flat second: 1 b2 b3 4 5 6 7. On C it is C Db Eb F "
    "G A B. It takes its name from the flat second that is the root of the Neapolitan sixth "
    "chord. Its lower tetrachord is Phrygian and its upper one major. Its chord on the fourth "
    "degree is a dominant seventh. Its modes include the Lydian minor and the major Locrian "
    "scales, and its tonic chord is the minor-major seventh. It is the eleventh melakarta of "
    "Carnatic music. Example: raga Kokilapriya (traditional Carnatic)";

// Row 8, column 11, with pattern xxoxoxoxxoox: x at 0, 1, 3, 5, 7, 8 and 11. This is the harmonic
// minor pattern with the mark moved from 2 to 1.
const char neapolitanMinorText[] =
    "The Neapolitan Minor scale is a harmonic minor scale with a lowered second: 1 b2 b3 4 5 "
    "b6 7. On C it is C Db Eb F G Ab B. It holds the Neapolitan triad and has a Phrygian "
    "lower half; its minor sixth and leading tone form an augmented second. Carnatic music "
    "knows it as raga Dhenuka. Example: Teliyaleru Rama by Tyagaraja";

// Row 8, column 12, the thirteenth and last exotic entry, which matches the count 13. Pattern
// xxoxxxxoxoxo marks the eight notes 0, 1, 3, 4, 5, 6, 8 and 10, both thirds among them. The text
// contains accented letters.
const char eightToneSpanishText[] =
    "The Eight-tone Spanish scale is a Phrygian mode with both a minor and a major third and "
    "a flat fifth: 1 b2 #2 3 4 b5 b6 b7. On E it is E F G G# A Bb C D. The clash of the two "
    "thirds over the Phrygian tonic is typical of flamenco, where a major tonic chord meets a "
    "minor melodic line. Its upper part, from the flat fifth to the octave, runs in whole "
    "tones. Examples: Soleá (traditional), Entre dos aguas by Paco de Lucía";

// Row 9, column 2. It sits after two ZEB entries whose title and description are given as literals
// rather than named texts. Pattern xooxxooxxoox is xoox written three times, so it repeats every
// four semitones, which gives the four transpositions the text counts.
const char augmentedText[] =
    "The Augmented scale is a symmetric six-note scale of alternating minor thirds and half "
    "steps: 1 #2 3 5 #5 7. On C it is C D# E G G# B. It is the union of two augmented triads "
    "a half step apart, C E G# and Eb G B, and it also holds three major and three minor "
    "triads, one of each on the tonic, the third and the sharp fifth. It repeats every major "
    "third, so only four transpositions exist. It suits major seventh chords with a sharp "
    "fifth, minor-major seventh chords and Coltrane changes, whose tonics move in major "
    "thirds. Its mirror image and its complement are augmented scales again. Theorists also "
    "call it the hexatonic collection. Examples: Nuages gris by Franz Liszt, Giant Steps by "
    "John Coltrane";

// Row 9, column 3, with pattern xoxoxoxxxoxo: x at 0, 2, 4, 6, 7, 8 and 10. It is the whole-tone
// pattern plus a mark at 7. Header slot 29 stores it under MISC / Ly.Min with tonic G.
const char lydianMinorText[] =
    "The Lydian Minor scale is a Lydian dominant scale with a lowered sixth: 1 2 3 #4 5 b6 "
    "b7. On C it is C D E F# G Ab Bb. Despite its name its third is major; the minor refers "
    "to its upper half, which follows natural minor. It is the fourth mode of the Neapolitan "
    "major scale and equals the whole-tone scale with a perfect fifth added, so it suits "
    "dominant chords with a sharp eleventh and a flat thirteenth (7#11b13). It is the "
    "sixty-second melakarta of Carnatic music. Example: raga Rishabhapriya (traditional "
    "Carnatic)";

// Row 9, column 4, with twelve x marks. Header slot 27 stores the same pattern under MISC / Chrom.
// The entry after it, Octaves Only, marks only semitone 0, the same pattern erase() in header_data
// gives.
const char chromaticText[] =
    "The Chromatic scale contains all twelve notes of the octave, each a half step from the "
    "next. On C it is C C# D D# E F F# G G# A A# B. Being fully symmetric it has no tonic of "
    "its own and only one form, and every chord lies within it. In tonal music it serves for "
    "passing and neighbour tones and for runs and glissando-like figures; in the twelve-tone "
    "method of Arnold Schoenberg all twelve notes are treated as equals. It is the source of "
    "all the other scales. Examples: Flight of the Bumblebee by Nikolai Rimsky-Korsakov, "
    "Chromatic Fantasia and Fugue by Johann Sebastian Bach";

} // namespace

// Entry c captions row c + 1 of resetScaleData, so the visible number is one more than the index.
// For example, entry 0, "1 - Major Scale Modes", labels row 1, and entry 9, "10 - User Scales",
// labels the last row, whose count is 0. Reordering captions without moving the matching rows and
// counts gives wrong labels.
const char* const resetCatrgoryData[resetCategorySlots] = {
    "1 - Major Scale Modes",
    "2 - Melodic Minor Modes",
    "3 - Symmetric Scales",
    "4 - Pentatonic Scales",
    "5 - Blues Scales",
    "6 - Bebop Scales",
    "7 - Harmonic Scales",
    "8 - Exotic Scales",
    "9 - Miscellaneous",
    "10 - User Scales",
    // Spare slots for further built-in categories; nothing reads them.
    "", "", "", "", "", "",
};

// Entry r is how many leading columns of row r in resetScaleData hold a scale, so the two must
// change together. For example, row 8 lists thirteen exotic scales and has count 13, and row 5
// holds only the blues scale and has count 1. Row 0 and the user row have 0. Several header
// presets in resetHeaderData reuse these patterns and caption pairs, so editing a pattern here
// does not change them.
const int numResetScales[resetScaleRows] = { 0, 7, 7, 3, 6, 1, 4, 3, 13, 6, 0 };

// Row c + 1 holds category c in display order; row 0 and the user row stay empty.
const scale_data resetScaleData[resetScaleRows][resetScaleColumns] = {
    {},
    {
        builtIn("xoxoxoxxoxox", "MAJOR", "Lydian", "Lydian", lydianText),
        builtIn("xoxoxxoxoxox", "MAJOR", "Ionian", "Ionian", ionianText),
        builtIn("xoxoxxoxoxxo", "MAJOR", "Mixol", "Mixolydian", mixolydianText),
        builtIn("xoxxoxoxoxxo", "MINOR", "Dorian", "Dorian", dorianText),
        builtIn("xoxxoxoxxoxo", "MINOR", "Aeol.", "Aeolian", aeolianText),
        builtIn("xxoxoxoxxoxo", "MINOR", "Phryg.", "Phrygian", phrygianText),
        builtIn("xxoxoxxoxoxo", "MINOR", "Locr.", "Locrian", locrianText),
    },
    {
        builtIn("xoxoxoxoxxox", "Mel.MIN", "Ly.Aug", "Lydian Augmented", lydianAugmentedText),
        builtIn("xoxoxoxxoxxo", "Mel.MIN", "Ly.Dom", "Lydian Dominant", lydianDominantText),
        builtIn("xoxoxxoxxoxo", "Mel.MIN", "5thMode", "Fifth Mode", fifthModeText),
        builtIn("xoxxoxoxoxox", "Mel.MIN", "Asc.(+)", "Melodic Minor (ascending)", melodicMinorAscendingText),
        builtIn("xoxxoxxoxoxo", "Mel.MIN", "Locr#2", "Locrian #2", locrian2Text),
        builtIn("xxoxoxoxoxxo", "Mel.MIN", "Phry#6", "Phrygian #6", phrygian6Text),
        builtIn("xxoxxoxoxoxo", "Mel.MIN", "Altered", "Altered", alteredText),
    },
    {
        builtIn("xoxoxoxoxoxo", "SYMM", "WholeT.", "Whole Tone", wholeToneText),
        builtIn("xoxxoxxoxxox", "SYMM", "Dim.WH", "Diminished Whole-/Half Tone", diminishedWholeHalfToneText),
        builtIn("xxoxxoxxoxxo", "SYMM", "Dim.HW", "Diminished Half-/Whole Tone", diminishedHalfWholeToneText),
    },
    {
        builtIn("xooxoxooxoxo", "PENTA", "MGong", "Man Gong", manGongText),
        builtIn("xooxoxoxooxo", "PENTA", "Min.Pt", "Minor Pentatonic", minorPentatonicText),
        builtIn("xoxooxoxooxo", "PENTA", "Susp.Pt", "Suspended Pentatonic", suspendedPentatonicText),
        builtIn("xoxooxoxoxoo", "PENTA", "Yo", "Yo", yoText),
        builtIn("xoxoxooxooxo", "PENTA", "Dom.Pt", "Dominant Pentatonic", dominantPentatonicText),
        builtIn("xoxoxooxoxoo", "PENTA", "Maj.Pt", "Major Pentatonic", majorPentatonicText),
    },
    {
        builtIn("xooxoxxxooxo", "BLUES", "6Tone", "Blues", bluesText),
    },
    {
        builtIn("xoxoxxoxoxxx", "BEBOP", "Bep.Dom", "Bebop Dominant", bebopDominantText),
        builtIn("xoxoxxoxxxox", "BEBOP", "Bep.Maj", "Bebop Major", bebopMajorText),
        builtIn("xoxxoxoxxxox", "BEBOP", "Mel.Min", "Bebop Melodic Minor", bebopMelodicMinorText),
        builtIn("xoxxxxoxoxxo", "BEBOP", "Bep.Minor", "Bebop Minor", bebopMinorText),
    },
    {
        builtIn("xoxoxxoxxoox", "HARM", "Major", "Harmonic Major", harmonicMajorText),
        builtIn("xoxxoxoxxoox", "HARM", "Minor", "Harmonic Minor", harmonicMinorText),
        builtIn("xxooxxoxxoox", "HARM", "2xMaj", "Double Harmonic Major", doubleHarmonicMajorText),
    },
    {
        builtIn("xooxxoxxoxxo", "EXOTIC", "Hun.Maj", "Hungarian Major", hungarianMajorText),
        builtIn("xoxoxoxooxxo", "EXOTIC", "Promth.", "Prometheus", prometheusText),
        builtIn("xoxoxxxoxoxo", "EXOTIC", "MajLocr", "Major Locrian", majorLocrianText),
        builtIn("xoxxooxxxoox", "EXOTIC", "H.Gypsy", "Hungarian Gypsy", hungarianGypsyText),
        builtIn("xxoooxoxooxo", "EXOTIC", "Trad.Jap", "Traditional Japanese", traditionalJapaneseText),
        builtIn("xxoooxxoooxo", "EXOTIC", "Iwato", "Iwato", iwatoText),
        builtIn("xxooxoxoxoxx", "EXOTIC", "Enigma", "Enigmatic", enigmaticText),
        builtIn("xxooxxoxxoxo", "EXOTIC", "PhrygDom", "Phrygian Dominant", phrygianDominantText),
        builtIn("xxooxxxooxxo", "EXOTIC", "Orient", "Oriental", orientalText),
        builtIn("xxoxooxxxoxo", "EXOTIC", "Bal.Pel", "Balinese Pelog", balinesePelogText),
        builtIn("xxoxoxoxoxox", "EXOTIC", "Neap.Maj", "Neapolitan Major", neapolitanMajorText),
        builtIn("xxoxoxoxxoox", "EXOTIC", "Neap.Min", "Neapolitan Minor", neapolitanMinorText),
        builtIn("xxoxxxxoxoxo", "EXOTIC", "8.Span", "Eight-tone Spanish", eightToneSpanishText),
    },
    {
        builtIn("xoxooxoxoooo", "ZEB", "Scale1", "ZEB 2 Scale Name", "ZEB 2 Scale Description Text"),
        builtIn("xoxxoooxxoxo", "ZEB", "Scale2", "ZEB 1 Scale Name", "ZEB 1 Scale Description Text"),
        builtIn("xooxxooxxoox", "MISC", "Augm.", "Augmented", augmentedText),
        builtIn("xoxoxoxxxoxo", "MISC", "Ly.Min", "Lydian Minor", lydianMinorText),
        builtIn("xxxxxxxxxxxx", "MISC", "Chrom", "Chromatic", chromaticText),
        builtIn("xooooooooooo", "MISC", "Oct.", "Octaves Only", "..."),
    },
    {},
};
