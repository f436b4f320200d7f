// The quiz's 34 countries in hot-spot order: the name the quiz shows, its ID, the box its
// outline must fill (X, Y, Width, Height in map pixels), its vertex count, and where its land
// comes from in the Natural Earth data (features merged where the quiz counts them as one).
// The outline's extents are traced onto traceBox when given, else onto box. drawnAlso: land of
// other features drawn in the country's colour but not traced (only the polygons whose centre
// lies within centreWithin, [west, south, east, north] in degrees, when given).
export const QuizCountries = [
  { name: 'Norway', id: 0, box: [151, 2, 90, 162], vertices: 153, features: ['Norway'] },
  { name: 'Sweden', id: 1, box: [183, 33, 48, 156], vertices: 93, features: ['Sweden'] },
  { name: 'Finland', id: 2, box: [207, 13, 71, 112], vertices: 73, features: ['Finland'],
    drawnAlso: [{ feature: 'Åland' }] },
  { name: 'Estonia', id: 3, box: [255, 120, 31, 24], vertices: 21, features: ['Estonia'] },
  { name: 'Latvia', id: 4, box: [249, 140, 46, 28], vertices: 36, features: ['Latvia'] },
  { name: 'Lithuania', id: 5, box: [250, 159, 38, 27], vertices: 26, features: ['Lithuania'] },
  { name: 'Belarus', id: 6, box: [274, 151, 62, 57], vertices: 43, features: ['Belarus'] },
  // Crimea, which the data files under Russia, in the internationally recognised border.
  { name: 'Ukraine', id: 7, box: [282, 177, 117, 86], vertices: 85, features: ['Ukraine'],
    drawnAlso: [{ feature: 'Russia', centreWithin: [32, 44, 37, 46.3] }] },
  { name: 'Moldava', id: 8, box: [314, 233, 23, 27], vertices: 20, features: ['Moldova'] },
  { name: 'Romania', id: 9, box: [274, 238, 74, 56], vertices: 54, features: ['Romania'] },
  { name: 'Bulgaria', id: 10, box: [300, 279, 46, 40], vertices: 31, features: ['Bulgaria'] },
  { name: 'Greece', id: 11, box: [294, 312, 44, 61], vertices: 69, features: ['Greece'] },
  { name: 'Albania', id: 12, box: [280, 314, 17, 31], vertices: 24, features: ['Albania'] },
  { name: 'Serbia', id: 13, box: [264, 276, 41, 46], vertices: 42, features: ['Serbia', 'Kosovo'] },
  { name: 'Bosnia', id: 14, box: [243, 291, 32, 24], vertices: 24, features: ['Bosnia and Herz.'] },
  { name: 'Croatia', id: 15, box: [227, 278, 41, 35], vertices: 45, features: ['Croatia'] },
  { name: 'Italia', id: 16, box: [175, 280, 104, 92], vertices: 86, features: ['Italy'] },
  { name: 'Swiss', id: 17, box: [168, 276, 36, 20], vertices: 30, features: ['Switzerland'] },
  { name: 'Austria', id: 18, box: [198, 255, 52, 27], vertices: 49, features: ['Austria'] },
  { name: 'Germany', id: 19, box: [165, 201, 63, 78], vertices: 70, features: ['Germany'] },
  { name: 'Netherlands', id: 20, box: [147, 215, 24, 28], vertices: 24, features: ['Netherlands'] },
  { name: 'Belgium', id: 22, box: [141, 237, 26, 20], vertices: 15, features: ['Belgium'] },
  { name: 'France', id: 23, box: [90, 243, 93, 94], vertices: 103, features: ['France'] },
  { name: 'Spain', id: 24, box: [49, 320, 101, 85], vertices: 85, features: ['Spain'] },
  { name: 'United Kingdom', id: 25, box: [87, 158, 49, 94], vertices: 100, features: ['United Kingdom'] },
  // The island of Ireland: the quiz counts Northern Ireland with it.
  { name: 'Ireland', id: 26, box: [55, 194, 35, 42], vertices: 33, features: ['Ireland', 'United Kingdom'] },
  { name: 'Iceland', id: 27, box: [12, 56, 48, 39], vertices: 54, features: ['Iceland'] },
  { name: 'Macedonia', id: 28, box: [289, 313, 23, 18], vertices: 13, features: ['Macedonia'] },
  { name: 'Slovakia', id: 29, box: [248, 239, 35, 24], vertices: 27, features: ['Slovakia'] },
  { name: 'Czech Republic', id: 30, box: [209, 233, 48, 27], vertices: 34, features: ['Czechia'] },
  { name: 'Poland', id: 31, box: [216, 184, 72, 62], vertices: 56, features: ['Poland'] },
  { name: 'Portugal', id: 32, box: [42, 338, 31, 55], vertices: 41, features: ['Portugal'] },
  { name: 'Slovenia', id: 33, box: [226, 276, 21, 19], vertices: 24, features: ['Slovenia'] },
  // Traced a quarter pixel beyond its box on every side, which still rounds to the box: the
  // one outline whose vertices keep their fractions.
  { name: 'Luxemburg', id: 21, box: [164, 252, 4, 5], vertices: 5, features: ['Luxembourg'],
    traceBox: [163.75, 251.75, 4.5, 5.5], fractional: true },
];
